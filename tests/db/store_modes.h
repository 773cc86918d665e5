// The three connection modes of the store, for fixtures that run their cases
// in each: one connection per operation, the kept connection, and the
// write-behind queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_test.h"

enum class StoreMode { connectionPerOperation, keptConnection, writeBehind };

inline constexpr StoreMode kStoreModes[] = {StoreMode::connectionPerOperation, StoreMode::keptConnection,
                                            StoreMode::writeBehind};

// Selects `mode` in the settings and drops whatever the store keeps in
// memory from an earlier case.
void useStoreMode(StoreMode mode);

// The mode's name in a test's name.
std::string storeModeName(const ::testing::TestParamInfo<StoreMode>& info);

// A case run in each mode (instantiate with kStoreModes and storeModeName);
// what it reads of the database it reads once the queue is done.
class StoreModesTest : public DbTest, public ::testing::WithParamInterface<StoreMode> {
 public:
  void SetUp() override;
  std::vector<std::string> sql(const std::string& statement) const;
  std::string value(const std::string& query) const;
};
