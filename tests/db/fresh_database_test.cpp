// The simulator's fresh databases: SQL files are split into statements only
// at semicolons outside quotes and comments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "program/database.h"

namespace {

TEST(FreshDatabaseTest, FileIsSplitOutsideQuotesAndComments) {
  sim::DbSettings server;
  ASSERT_TRUE(sim::dbSettingsFromEnvironment(server)) << "no database: VEXA_DB_* are not set";
  // mkstemp overwrites the six X characters in place, so it needs this writable string, which must
  // outlive `path`.
  std::string pathTemplate = (std::filesystem::temp_directory_path() / "vexa-sql-XXXXXX").string();
  char* path = pathTemplate.data();
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  {
    // The inner block closes the stream, so the whole text is written before the file is read.
    std::ofstream file(path);
    // Rows 3 and 4 hold an escaped and a doubled quote, row 5 has comment marks inside quotes,
    // ";;" leaves an empty statement, and the last statement has no semicolon.
    file << "-- a comment; with a semicolon\n"
            "CREATE TABLE t (n INT, s TEXT);\n"
            "# another; comment\n"
            "INSERT INTO t VALUES (1, 'a;b'), (2, \"c;d\"), (3, 'e\\';f'), (4, 'g'';h');\n"
            "/* a block; comment */ INSERT INTO t VALUES (5, '--;#');;\n"
            "INSERT INTO t VALUES (6, 'last')";
  }
  sim::DbSettings fresh;
  try {
    fresh = sim::createFreshDatabase(server, path, "");
  } catch (const std::exception& error) {
    std::remove(path);
    FAIL() << error.what();
  }
  std::remove(path);
  EXPECT_NE(fresh.schema, server.schema);
  EXPECT_EQ(sim::runSql(fresh, "SELECT n, s FROM t ORDER BY n"),
            (std::vector<std::string>{"1 | a;b", "2 | c;d", "3 | e';f", "4 | g';h", "5 | --;#", "6 | last"}));
  // Only rows 5 and 6 have n above 4, hence two affected.
  EXPECT_EQ(sim::runSql(fresh, "UPDATE t SET n = n + 10 WHERE n > 4"),
            std::vector<std::string>{"affected: 2"});
  EXPECT_EQ(sim::runSql(fresh, "SELECT nothing FROM t").front().rfind("SQL error: ", 0), 0u);
  // No fixture cleans up here, so the test drops its own schema.
  sim::runSql(fresh, "DROP DATABASE `" + fresh.schema + "`");
}

}  // namespace
