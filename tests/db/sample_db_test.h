// The fixture of the database tests that play on the sample universe: the
// fresh schema of DbTest, the sample server (unit/sample_server.h) and the
// plugin serving it: registered with the simulated host, enabled, and its
// settings pointing at the schema. Nobody has logged in yet
// (unit/alice_at_base.h brings Alice in).
#pragma once

#include <memory>

#include "db_test.h"
#include "unit/sample_server.h"

class SampleDbTest : public DbTest {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<testing_support::SampleServer> server_;
};
