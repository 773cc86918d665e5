// What vexa-db reads from the servers' refusals and from an option file of
// the MariaDB clients, without a database.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "option_file.h"
#include "refused_right.h"

namespace {

// The code decides first whether a right was refused at all: 2013 gives none although its
// statement begins with CREATE. Then the command in the message wins over the statement, so DROP
// PROCEDURE yields ALTER ROUTINE. Only a message without a recognised command, such as 1044 or a
// translated one, falls back to the statement, whatever its letter case or leading blanks.
TEST(VexaDbRights, RefusedRightIsReadFromTheServersMessage) {
  struct Case {
    int code;
    const char* message;
    const char* statement;
    std::optional<std::string> right;
  };
  const Case cases[] = {
      {1142, "CREATE command denied to user 'vexa'@'10.0.0.5' for table `vexa`.`vexa_schema_migrations`",
       "CREATE TABLE vexa_schema_migrations (version INT)", "CREATE"},
      {1142, "LOCK TABLES command denied to user 'vexa'@'%' for table `vexa`.`mp_chars`",
       "LOCK TABLES mp_chars READ", "LOCK TABLES"},
      {1143, "SELECT command denied to user 'vexa'@'%' for column 'xp' in table 'mp_kills'",
       "SELECT xp FROM mp_kills", "SELECT"},
      {1370, "alter routine command denied to user 'vexa'@'%' for routine 'vexa.tidy'", "DROP PROCEDURE tidy",
       "ALTER ROUTINE"},
      {1227, "Access denied; you need (at least one of) the PROCESS privilege(s) for this operation",
       "SHOW ENGINE INNODB STATUS", "PROCESS"},
      {1211, "'vexa'@'%' is not allowed to create new users", "CREATE USER x", "CREATE USER"},
      // No command in the message: the statement's own.
      {1044, "Access denied for user 'vexa'@'%' to database 'vexa'", "LOCK TABLES mp_chars WRITE",
       "LOCK TABLES"},
      {1044, "Access denied for user 'vexa'@'%' to database 'vexa'", "  create temporary table t AS SELECT 1",
       "CREATE TEMPORARY TABLES"},
      {1142, "Befehl CREATE nicht erlaubt", "create table t (id INT)", "CREATE"},
      // No refused right.
      {1045, "Access denied for user 'vexa'@'10.0.0.5' (using password: YES)", "", std::nullopt},
      {1146, "Table 'vexa.mp_chars' doesn't exist", "SELECT * FROM mp_chars", std::nullopt},
      {2013, "Lost connection to server during query", "CREATE TABLE t (id INT)", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(refusedRight(c.code, c.message, c.statement), c.right) << c.message;
  // A refused login is kept apart from a refused right: 1045 names no right above, while 1044
  // concerns a database after the login succeeded.
  EXPECT_TRUE(isRefusedLogin(1045));
  EXPECT_TRUE(isRefusedLogin(1698));
  EXPECT_FALSE(isRefusedLogin(1044));
}

TEST(VexaDbRights, PasswordIsReadAsTheMariadbClientsReadTheirOptionFile) {
  struct Case {
    const char* text;
    // An empty password and no password are different results: "password =" gives an empty string,
    // "password" without the sign gives nullopt.
    std::optional<std::string> password;
  };
  const Case cases[] = {
      {"[client]\nuser = vexa_admin\npassword = a long password\n", "a long password"},
      {"[client]\npassword=\"pass # not a comment\" # a comment\n", "pass # not a comment"},
      {"[client]\npassword='it''s'\n", "it''s"},
      {"[client]\npassword = tab\\there\\s\\\\ \\x\n", "tab\there \\ \\x"},
      {"[client]\npassword = \"say \\\"hi\\\"\"\n", "say \"hi\""},
      {"[client]\npassword = open#comment\n", "open"},
      {"  [Client]  \n  PASSWORD = spaced  \r\n", "spaced"},
      {"[client]\npassword = first\n[mysqld]\npassword = other\n[client]\npassword = last\n", "last"},
      {"[client]\npassword =\n", ""},
      // No password for the clients.
      {"[mysqld]\npassword = server\n", std::nullopt},
      {"password = outside\n[client]\nuser = vexa\n", std::nullopt},
      {"[client]\n# password = commented\n; password = commented\n", std::nullopt},
      {"[client]\npassword\n", std::nullopt},
      {"[client]\npasswords = near\n!include /etc/other.cnf\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(passwordFromOptionFile(c.text), c.password) << c.text;
}

}  // namespace
