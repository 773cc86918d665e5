// The start-up connection test, the error report and the secret password.
#include <gtest/gtest.h>

#include "db/account_store.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db_test.h"
#include "frame/plugin_reset.h"

namespace {

using ConnectionTest = DbTest;

TEST_F(ConnectionTest, TestOfAReachableDatabaseFinishesTheConsoleLine) {
  EXPECT_TRUE(testDbConnection());
  EXPECT_EQ(console(), "done\n");
}

TEST_F(ConnectionTest, TestWithoutConTestTableReportsTheServersMessage) {
  exec("DROP TABLE con_test");
  EXPECT_FALSE(testDbConnection());
  EXPECT_EQ(console(), "SQLException: Table '" + database.schema + ".con_test' doesn't exist\n");
}

TEST_F(ConnectionTest, FailedConnectionsReportAndGiveFalse) {
  static const struct {
    const char* name;
    void (*breakSettings)(DbTest&);
    const char* message;
  } cases[] = {
      {"closed port", [](DbTest& test) { test.useClosedPort(); },
       "SQLException: Can't connect to server on '127.0.0.1'"},
      {"unknown schema", [](DbTest&) { SQLServerDatabase = "vexa_no_such_schema"; },
       "SQLException: Unknown database 'vexa_no_such_schema'\n"},
      {"wrong password", [](DbTest&) { SQLServerPass = "wrong-password-1"; }, "SQLException: Access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pointAtDatabase();
    clearOutput();
    c.breakSettings(*this);
    EXPECT_FALSE(testDbConnection());
    EXPECT_NE(console().find(c.message), std::string::npos) << console();
    EXPECT_EQ(occurrences(console(), "SQLException: "), 1);
    EXPECT_EQ(console().substr(console().size() - 1), "\n");
    EXPECT_EQ(console().find("done"), std::string::npos);
    // An error that came at once names no time limit.
    EXPECT_EQ(console().find("no answer within"), std::string::npos) << console();
  }
}

// Without the settings of a database, as at load, nothing is tried and
// nothing is reported: the test fails quietly.
TEST_F(ConnectionTest, NoConnectionIsTriedWithoutADatabaseConfigured) {
  pointAtDatabase();
  resetPluginKeepingGameData();
  clearOutput();
  const unsigned errorsBefore = reportedSqlErrors();
  EXPECT_FALSE(testDbConnection());
  EXPECT_EQ(console(), "");
  EXPECT_EQ(reportedSqlErrors(), errorsBefore);
}

TEST_F(ConnectionTest, ErrorReportIsTwoConsolePrintsWithoutCode) {
  reportSqlError("Something went wrong");
  EXPECT_EQ(console(), "SQLException: Something went wrong\n");
}

TEST_F(ConnectionTest, ErrorReportWidensNonAsciiMessages) {
  reportSqlError("Fehler bei J\xE4ger");  // Windows-1252 "ä"
  EXPECT_EQ(console(), "SQLException: Fehler bei J\xC3\xA4ger\n");
}

// A server message that happens to contain the password (here: a trigger
// that names the refused value) is reported with the password cut out.
TEST_F(ConnectionTest, PasswordNeverReachesTheConsole) {
  refuseRow("mp_ids", "id_name", database.password);
  ensureAccount(database.password);
  EXPECT_EQ(console(), "SQLException: refused ***\n");
  EXPECT_EQ(console().find(database.password), std::string::npos);
  EXPECT_EQ(standardError(), "");
}

// An operator who swaps the password and schema lines of config.cfg gets
// the server's refusal naming the "schema": the password is cut out of the
// console line and of the standard-error line of the skill reads.
TEST_F(ConnectionTest, PasswordGivenAsSchemaIsCutOutOfEveryReport) {
  SQLServerDatabase = SQLServerPass;
  EXPECT_FALSE(testDbConnection());
  EXPECT_NE(console().find("SQLException: "), std::string::npos);
  EXPECT_NE(console().find("'***'"), std::string::npos) << console();
  EXPECT_EQ(console().find(database.password), std::string::npos) << console();

  EXPECT_EQ(getSkills("pilot"), std::nullopt);
  EXPECT_NE(standardError().find("SQL Exception: "), std::string::npos);
  EXPECT_NE(standardError().find("'***'"), std::string::npos) << standardError();
  EXPECT_EQ(standardError().find(database.password), std::string::npos) << standardError();
}

TEST_F(ConnectionTest, WrongPasswordIsNotShown) {
  SQLServerPass = "Secret-Pa55word";
  EXPECT_FALSE(testDbConnection());
  EXPECT_EQ(console().find("Secret-Pa55word"), std::string::npos) << console();
  EXPECT_NE(console().find("Access denied"), std::string::npos) << console();
}

// The password mask alone: no database, the plugin as freshly loaded.
class SecretTest : public ::testing::Test {
 protected:
  void SetUp() override { resetPluginKeepingGameData(); }
  void TearDown() override { resetPluginKeepingGameData(); }
};

// A short password is cut out where it stands as a word of its own; inside
// another word it is part of that word. Without a password nothing is cut.
TEST_F(SecretTest, PasswordIsCutOutOfEveryMessage) {
  static const struct {
    const char* password;
    const char* message;
    const char* shown;
  } cases[] = {
      {"pw", "a pw b pwpw", "a *** b pwpw"},
      {"", "a pw b", "a pw b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    SQLServerPass = c.password;
    EXPECT_EQ(withoutSecret(c.message), c.shown);
  }
}

// The server's and the connector's own words stay readable whatever the
// password is; only a setting that holds the password is masked.
TEST_F(ConnectionTest, ThePasswordMaskLeavesTheMessagesReadable) {
  const struct {
    const char* what;
    bool closedPort;
    std::string password;
    std::string user;  // empty: the database's user
    std::string shown;
  } cases[] = {
      {"a common word, no server", true, "server", "",
       "SQLException: Can't connect to server on '127.0.0.1'"},
      {"one letter, no server", true, "e", "", "SQLException: Can't connect to server on '127.0.0.1'"},
      {"a common word, refused", false, "server", "",
       "SQLException: Access denied for user '" + database.user + "'@'"},
      {"one letter, refused", false, "e", "",
       "SQLException: Access denied for user '" + database.user + "'@'"},
      {"one letter given as the user too", false, "e", "e", "SQLException: Access denied for user '***'@'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pointAtDatabase();
    if (c.closedPort) useClosedPort();
    SQLServerPass = c.password;
    if (!c.user.empty()) SQLServerUser = c.user;
    clearOutput();
    EXPECT_FALSE(testDbConnection());
    EXPECT_EQ(console().rfind(c.shown, 0), 0u) << console();
    if (!c.closedPort) {
      EXPECT_NE(console().find("(using password: YES)"), std::string::npos) << console();
    }
  }
}

}  // namespace
