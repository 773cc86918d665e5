// The fixture of the database tests: every test gets a fresh schema on the
// private MariaDB server named by the environment (VEXA_DB_*), loaded with
// the project's schema and skill seed, and the plugin's settings pointing at
// it; the rest of the plugin starts and ends as freshly loaded (the
// catalogue is left to the game-tree fixtures). A test without a database
// fails; it never skips.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/plugin_reset.h"
#include "program/database.h"

class DbTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Runs SQL as a tool outside the plugin would (UTF-8), once the plugin's
  // write-behind queue is written; see sim::runSql.
  std::vector<std::string> sql(const std::string& statement) const;
  // The single value of a query that gives one row of one column.
  std::string value(const std::string& query) const;
  // Runs statements that must succeed (setup of a case).
  void exec(const std::string& statement) const;

  // A trigger that fails every insert into (or update of) `table` whose
  // `column` equals `text`, with the message "refused <text>".
  void refuseRow(const std::string& table, const std::string& column, const std::string& text,
                 const std::string& event = "INSERT") const;

  // Points the plugin's five settings at this case's schema (SetUp does).
  void pointAtDatabase();
  // Points the plugin at a loopback port where no server listens.
  void useClosedPort();
  // Forgets the console and standard-error output so far.
  void clearOutput();

  // What the plugin wrote to the host console since the case began (UTF-8).
  std::string console() const;
  // What the plugin wrote to the standard error stream since the case began.
  std::string standardError() const { return stderr_.str(); }

  sim::DbSettings database;  // the fresh schema of this case

 private:
  std::ostringstream stderr_;
  std::streambuf* savedStderr_ = nullptr;
};

// The number of times `part` occurs in `text`.
int occurrences(const std::string& text, const std::string& part);
