// The migrations as vexa-db reads them, the version they name and the console
// line of the start-up, without a database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_file.h"
#include "db/schema_version.h"
#include "migrations.h"
#include "schema_tool.h"

namespace {

TEST(SchemaMigrations, BuildNeedsTheNewestMigrationOfTheFolder) {
  const std::vector<Migration> folder = loadMigrations(VEXA_SOURCE_DIR "/db/migrations");
  ASSERT_FALSE(folder.empty());
  // The last migration of the folder must have the version that the program is built for, so
  // adding a file without raising the constant fails here.
  EXPECT_EQ(folder.back().version, kSchemaVersion) << "a new migration raises kSchemaVersion";
  // Compares the number of migrations only, not their texts.
  EXPECT_EQ(builtInMigrations().size(), folder.size()) << "vexa-db carries every migration";
}

TEST(SchemaMigrations, FaultyFilesAreRefused) {
  struct Case {
    const char* fileName;
    const char* text;
    const char* error;
  };
  // The error is matched as a part of the message. A statement needs an undo statement of its own:
  // two CREATE against one DROP is refused. The number in the name has four digits and the ending
  // is .sql.
  const Case cases[] = {
      {"0004_x.sql", "CREATE TABLE a (id INT);\n", "no \"-- undo\" line"},
      {"0004_x.sql", "CREATE TABLE a (id INT);\nCREATE TABLE b (id INT);\n-- undo\nDROP TABLE a;\n",
       "2 statements but 1 undo statements"},
      {"0004_x.sql", "-- undo\n", "no statement"},
      {"4_x.sql", "CREATE TABLE a (id INT);\n-- undo\nDROP TABLE a;\n", "not a migration's name"},
      {"0004_x.txt", "CREATE TABLE a (id INT);\n-- undo\nDROP TABLE a;\n", "not a migration's name"},
  };
  for (const Case& c : cases) {
    try {
      parseMigration(c.fileName, c.text);
      // Reached only if parseMigration() did not throw. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.fileName << " accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

TEST(SchemaMigrations, GapsInTheNumbersAreRefused) {
  // DO 0 does nothing in SQL, so the texts are valid and only the numbers can be the reason for
  // refusal: 1, 3 leaves a gap and 1, 1 repeats.
  const std::string text = "DO 0;\n-- undo\nDO 0;\n";
  EXPECT_THROW(migrationsOf({{"0001_a.sql", text}, {"0003_c.sql", text}}), std::runtime_error);
  EXPECT_THROW(migrationsOf({{"0001_a.sql", text}, {"0001_b.sql", text}}), std::runtime_error);
}

TEST(SchemaMigrations, ModelFollowsTablesAndColumns) {
  const std::vector<Migration> migrations = migrationsOf({
      {"0001_a.sql",
       "CREATE TABLE a (\n  id INT NOT NULL,\n  `name` VARCHAR(9) NOT NULL DEFAULT 'x;y',\n"
       "  PRIMARY KEY (id),\n  UNIQUE KEY uq (name)\n);\n-- undo\nDROP TABLE a;\n"},
      {"0002_b.sql",
       "ALTER TABLE a ADD COLUMN IF NOT EXISTS extra INT, DROP COLUMN name;\n"
       "CREATE TABLE b (\n  id INT\n);\n-- undo\nDO 0;\nDROP TABLE b;\n"},
      {"0003_c.sql", "DROP TABLE b;\n-- undo\nCREATE TABLE b (id INT);\n"},
  });
  // The key lines are not taken for columns, the backticks around name are dropped, and the
  // semicolon inside 'x;y' does not end the statement.
  EXPECT_EQ(schemaAt(migrations, 1), (SchemaModel{{"a", {"id", "name"}}}));
  // One ALTER TABLE with two clauses adds extra and drops name. The undo statements do not count
  // towards the model.
  EXPECT_EQ(schemaAt(migrations, 2), (SchemaModel{{"a", {"extra", "id"}}, {"b", {"id"}}}));
  EXPECT_EQ(schemaAt(migrations, 3), (SchemaModel{{"a", {"extra", "id"}}}));
}

TEST(SchemaMigrations, VersionOfADatabaseWithoutTheVersionTable) {
  const std::vector<Migration> migrations = builtInMigrations();
  const SchemaModel first = schemaAt(migrations, 1);
  // `model` with the tables `more` (their columns left out).
  const auto with = [](SchemaModel model, std::initializer_list<const char*> more) {
    // Indexing creates the table with an empty set of columns.
    for (const char* table : more) model[table];
    return model;
  };
  // `model` with the column `column` of `table`.
  const auto withColumn = [](SchemaModel model, const char* table, const char* column) {
    model[table].insert(column);
    return model;
  };
  SchemaModel firstWithoutKills = first;
  firstWithoutKills.erase("mp_kills");
  struct Case {
    SchemaModel present;
    int version;
  };
  // Versions are recognised only in sequence. No table of ours, or only someone else's, is 0. The
  // ledger without the active missions skips a step, and a first schema that lacks mp_kills is
  // incomplete; both give -1. Versions 2 and 3 are recognised here by their tables even with no
  // columns known.
  const Case cases[] = {
      {{}, 0},
      {{{"someone_elses", {"id"}}}, 0},
      {first, 1},
      {with(first, {"vexa_active_missions"}), 2},
      {with(first, {"vexa_active_missions", "vexa_ledger"}), 3},
      {schemaAt(migrations, 4), 4},
      {firstWithoutKills, -1},
      {{{"vexa_active_missions", {}}}, -1},
      {with(first, {"vexa_ledger"}), -1},
      {withColumn(first, "bountyhunt", "id"), -1},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(detectedVersion(c.present, migrations, problem), c.version) << c.present.size() << " tables";
    // The problem is filled exactly when the version is -1, so it starts empty for each case.
    EXPECT_EQ(problem.empty(), c.version >= 0) << problem;
  }
}

TEST(SchemaMigrations, StartUpLineNamesBothVersions) {
  const std::wstring needs = L", VEXA needs " + std::to_wstring(kSchemaVersion) + L": ";
  struct Case {
    RecordedSchemaVersion recorded;
    std::wstring line;
  };
  // An older or absent version asks for a migration, a newer one for an update of the program.
  // Equal versions print nothing, and neither does the last case, in which nothing could be read.
  const Case cases[] = {
      {{true, true, 1}, L"database schema 1" + needs + L"run vexa-db migrate\n"},
      {{true, true, 0}, L"database schema 0" + needs + L"run vexa-db migrate\n"},
      {{true, false, 0}, L"database schema without a version" + needs + L"run vexa-db migrate\n"},
      {{true, true, kSchemaVersion + 1},
       L"database schema " + std::to_wstring(kSchemaVersion + 1) + needs + L"update VEXA\n"},
      {{true, true, kSchemaVersion}, L""},
      {{false, false, 0}, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(schemaVersionLine(c.recorded), c.line);
}

TEST(SchemaMigrations, ConfigSqlSectionIsReadAsThePluginReadsIt) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    const char* password;
    const char* missing;
  };
  // Section and key names ignore case, and the last of repeated keys wins. A semicolon starts a
  // comment and a comma ends the value, while spaces inside it stay: "se cret, ignored" is read as
  // "se cret". Keys of other sections do not count, so the last case reports all five as missing.
  const Case cases[] = {
      {"[SQL]\nSQLServerIP = db.example ; a comment\nSQLServerPort = 3306\nSQLServerUser = vexa\n"
       "SQLServerPass = se cret, ignored\nSQLServerDatabase = vexa\n",
       "db.example", "se cret", ""},
      {"[Config]\nSQLServerIP = wrong\n[sql]\nsqlserverip = first\nSQLServerIP = last\nSQLServerPort=1\n"
       "SQLServerUser=u\nSQLServerPass=p\nSQLServerDatabase=d\n[Other]\nSQLServerIP = other\n",
       "last", "p", ""},
      {"[SQL]\nSQLServerIP = h\n;SQLServerPort = 1\nSQLServerUser = u\nSQLServerDatabase = d\n", nullptr, "",
       "SQLServerPort, SQLServerPass"},
      {"[Config]\nSQLServerIP = h\nSQLServerPort = 1\nSQLServerUser = u\nSQLServerPass = p\n"
       "SQLServerDatabase = d\n",
       nullptr, "", "SQLServerIP, SQLServerPort, SQLServerUser, SQLServerPass, SQLServerDatabase"},
  };
  for (const Case& c : cases) {
    std::string missing;
    const std::optional<DbLogin> login = loginFromConfig(c.text, missing);
    EXPECT_EQ(missing, c.missing) << c.text;
    // Must be an ASSERT, because the lines below read through the login and c.host.
    ASSERT_EQ(login.has_value(), c.host != nullptr) << c.text;
    if (!login) continue;
    EXPECT_EQ(login->host, c.host);
    EXPECT_EQ(login->password, c.password);
  }
  // The password is masked wherever it occurs in the address, here as the beginning of the
  // database name.
  EXPECT_EQ(shownAddress({"h", "1", "vexa", "longpassword", "longpassword_db"}), "vexa@h:1/***_db");
}

}  // namespace
