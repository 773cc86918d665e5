// A fixture for store cases that run in each of the three connection modes
// (connection_modes.h), with what the store keeps in memory dropped between
// cases; what a case reads of the database it reads once the queue is done
// (DbTest::sql).
#pragma once

#include <gtest/gtest.h>

#include "connection_modes.h"
#include "db_test.h"

using StoreMode = ConnectionModeCase;

inline constexpr StoreMode kStoreModes[] = {StoreMode::connectionPerOperation, StoreMode::keptConnection,
                                            StoreMode::writeBehind};

// Selects `mode` in the settings and drops whatever the store keeps in
// memory from an earlier case.
void useStoreMode(StoreMode mode);

// The mode's name in a test's name.
inline std::string storeModeName(const ::testing::TestParamInfo<StoreMode>& info) {
  return connectionModeCaseName(info);
}

// A case run in each mode (instantiate with kStoreModes and storeModeName).
class StoreModesTest : public DbTest, public ::testing::WithParamInterface<StoreMode> {
 public:
  void SetUp() override;
};
