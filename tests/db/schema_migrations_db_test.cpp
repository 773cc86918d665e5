// vexa-db on the private server: migrating keeps every row (but merges the
// bounty rows of a character, in their order), a second run changes nothing,
// a migration that fails half way is undone, db/schema.sql is every
// migration applied, and the check finds what is missing.
#include <cppconn/connection.h>
#include <cppconn/driver.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "command_output.h"
#include "db_test.h"
#include "migrations.h"
#include "schema_tool.h"

namespace {

// What information_schema says of a schema (columns, indexes, tables) and the
// migrations it records, one line each.
std::vector<std::string> schemaOf(const sim::DbSettings& database) {
  std::vector<std::string> lines;
  // Every query is sorted, so two schemas of the same shape give equal lists. ordinal_position
  // makes the order of the columns count, and the last query makes the recorded versions count:
  // equal tables with other migrations recorded compare as different. The rows of the other tables
  // are not read.
  for (const char* query : {
           "SELECT table_name, column_name, ordinal_position, column_type, is_nullable, column_default,"
           " collation_name, extra, column_key FROM information_schema.columns"
           " WHERE table_schema = DATABASE() ORDER BY table_name, ordinal_position",
           "SELECT table_name, index_name, seq_in_index, column_name, non_unique FROM "
           "information_schema.statistics"
           " WHERE table_schema = DATABASE() ORDER BY table_name, index_name, seq_in_index",
           "SELECT table_name, engine, table_collation FROM information_schema.tables"
           " WHERE table_schema = DATABASE() ORDER BY table_name",
           "SELECT version, name FROM vexa_schema_migrations ORDER BY version",
       }) {
    for (const std::string& line : sim::runSql(database, query)) lines.push_back(line);
  }
  return lines;
}

// A row in every table of the first version, and its rows read back.
struct TableRows {
  const char* table;
  const char* insert;
  const char* columns = "*";  // those of the first version, read back
};
// The inserts run on the tables of version 1, so a VALUES without a column list must match their
// column count. bountyhunt names the columns to read back because the migrated table also has an
// id: with * the row read after migrating would have one value more than the one read before.
const TableRows kFirstVersionRows[] = {
    {"con_test", "INSERT INTO con_test VALUES (7)"},
    {"mp_ids", "INSERT INTO mp_ids (id_name, discord_account) VALUES ('acc', 'disc#1')"},
    {"mpid_connect", "INSERT INTO mpid_connect VALUES ('acc', '1234')"},
    {"mp_chars",
     "INSERT INTO mp_chars (charfile, mp_id, charname, credits, skilltree)"
     " VALUES ('cf', 'acc', 'Ωmega', 5000, 'PLAYER_PVE')"},
    {"mp_kills", "INSERT INTO mp_kills VALUES ('cf', 1, 2, 3, 4, 900)"},
    {"skills", "INSERT INTO skills VALUES ('cf', 2, 1, 0, 1)"},
    {"skills_settings",
     "INSERT INTO skills_settings VALUES ('pvekillreward', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, '')"},
    {"bountyhunt", "INSERT INTO bountyhunt VALUES ('cf', 25000, 'Ωmega')", "charfile, credits, charname"},
    {"vexa_systems", "INSERT INTO vexa_systems VALUES (42, 'New York', '150')"},
};

// The cases work on `database`, the schema they get from DbTest, and on extra ones made here. The
// helpers record each schema and folder they make and TearDown removes them, so a case stopped by
// a failed ASSERT leaves none of these behind.
class SchemaMigrationsTest : public DbTest {
 protected:
  // A new empty schema beside the case's own, dropped at the end.
  sim::DbSettings emptySchema() {
    sim::DbSettings server;
    EXPECT_TRUE(sim::dbSettingsFromEnvironment(server));
    sim::DbSettings made = sim::createFreshDatabase(server, "", "");
    extra_.push_back(made);
    return made;
  }
  void TearDown() override {
    for (const sim::DbSettings& made : extra_) sim::runSql(made, "DROP DATABASE `" + made.schema + "`");
    for (const std::filesystem::path& folder : folders_) std::filesystem::remove_all(folder);
    DbTest::TearDown();
  }
  static std::unique_ptr<sql::Connection> connect(const sim::DbSettings& at) {
    sql::ConnectOptionsMap options;
    options["hostName"] = sql::SQLString("tcp://" + at.host + ":" + at.port);
    options["userName"] = sql::SQLString(at.user);
    options["password"] = sql::SQLString(at.password);
    options["OPT_CHARSET_NAME"] = sql::SQLString("utf8mb4");
    options["characterSetResults"] = sql::SQLString("utf8mb4");
    std::unique_ptr<sql::Connection> connection(get_driver_instance()->connect(options));
    connection->setSchema(at.schema);
    return connection;
  }
  // Runs migrate or check on `at`; the exit code, the report in `report`.
  int migrate(const sim::DbSettings& at, const std::vector<Migration>& migrations, std::string& report) {
    std::ostringstream out;
    // The connection is a temporary that lives until the end of this statement, so it stays open
    // through the whole run and is closed before the caller goes on.
    const int code = migrateDatabase(*connect(at), migrations, at.password, out);
    // Replaced, not appended: a case that migrates twice with one string searches the second run's
    // output alone.
    report = out.str();
    return code;
  }
  int check(const sim::DbSettings& at, std::string& report) {
    std::ostringstream out;
    const int code = checkDatabase(*connect(at), builtInMigrations(), out);
    report = out.str();
    return code;
  }
  // A new schema that vexa-db took from empty to `version`.
  sim::DbSettings schemaAtVersion(int version) {
    const sim::DbSettings made = emptySchema();
    std::vector<Migration> migrations = builtInMigrations();
    // Keeps the first migrations of a list ordered by version without gaps: 3 keeps 0001 to 0003.
    // A version above the length of the list would append empty migrations instead of failing.
    migrations.resize(static_cast<std::size_t>(version));
    std::string report;
    EXPECT_EQ(migrate(made, migrations, report), 0) << report;
    return made;
  }
  // Runs a statement of a case's setup on `at`; it must succeed.
  static void run(const sim::DbSettings& at, const std::string& statement) {
    // runSql hands a failure back as a first line starting with "SQL error", so it has to be
    // looked for. The ASSERT leaves only this helper: after a failure the case goes on with its
    // next statement.
    const std::vector<std::string> result = sim::runSql(at, statement);
    ASSERT_TRUE(result.empty() || result.front().rfind("SQL error", 0) == std::string::npos)
        << statement << "\n"
        << result.front();
  }
  // A folder of its own holding the project's migrations and `more`.
  std::string migrationsWith(const std::string& fileName, const std::string& text) {
    // The process id keeps test processes running side by side apart. Within one process the name
    // is the same for each call, so a second call deletes the folder of the first.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexa_migrations_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    folders_.push_back(folder);
    for (const auto& entry : std::filesystem::directory_iterator(VEXA_SOURCE_DIR "/db/migrations"))
      if (entry.path().extension() == ".sql")
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    std::ofstream(folder / fileName) << text;
    return folder.string();
  }
  // Every row of `table` of `at` (its `columns`), ordered.
  static std::vector<std::string> rowsOf(const sim::DbSettings& at, const std::string& table,
                                         const std::string& columns = "*") {
    return sim::runSql(at, "SELECT " + columns + " FROM " + table + " ORDER BY 1");
  }

 private:
  std::vector<sim::DbSettings> extra_;
  std::vector<std::filesystem::path> folders_;
};

TEST_F(SchemaMigrationsTest, SchemaFileIsEveryMigrationApplied) {
  const sim::DbSettings migrated = emptySchema();
  std::string report;
  ASSERT_EQ(migrate(migrated, builtInMigrations(), report), 0) << report;
  EXPECT_NE(report.find("applied 0004_bountyhunt_key"), std::string::npos) << report;
  // `database` stands for db/schema.sql here. As schemaOf lists the recorded versions too, a new
  // migration needs both its change and its version row in that file.
  EXPECT_EQ(schemaOf(migrated), schemaOf(database));
}

TEST_F(SchemaMigrationsTest, FirstVersionWithRowsIsMigratedKeepingEveryRowAndOnlyOnce) {
  const sim::DbSettings old = emptySchema();
  const std::vector<Migration> migrations = builtInMigrations();
  // Run directly instead of through migrate(), so that the tables exist without
  // vexa_schema_migrations. migrate() then has to recognise version 1 by the tables themselves and
  // begin with 0002, which the report is searched for below.
  for (const std::string& statement : migrations.front().change) sim::runSql(old, statement);
  std::vector<std::vector<std::string>> before;
  for (const TableRows& rows : kFirstVersionRows) {
    ASSERT_EQ(sim::runSql(old, rows.insert), std::vector<std::string>{"affected: 1"}) << rows.insert;
    before.push_back(rowsOf(old, rows.table, rows.columns));
  }

  std::string report;
  ASSERT_EQ(migrate(old, builtInMigrations(), report), 0) << report;
  EXPECT_NE(report.find("no version table: the tables are those of version 1"), std::string::npos) << report;
  EXPECT_EQ(report.find("applied 0001"), std::string::npos) << report;
  EXPECT_NE(report.find("applied 0002_active_missions\napplied 0003_ledger\napplied 0004_bountyhunt_key\n"
                        "applied 0005_applied_writes\napplied 0006_bounty_claims\ndatabase schema 6\n"),
            std::string::npos)
      << report;
  for (std::size_t i = 0; i < std::size(kFirstVersionRows); ++i)
    EXPECT_EQ(rowsOf(old, kFirstVersionRows[i].table, kFirstVersionRows[i].columns), before[i])
        << kFirstVersionRows[i].table;
  EXPECT_EQ(sim::runSql(old, "SELECT version FROM vexa_schema_migrations ORDER BY version"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

  // Taken between the two runs: as it includes the recorded versions, equality afterwards shows
  // that the second run neither changed a table's shape nor recorded another migration.
  const std::vector<std::string> schemaOnce = schemaOf(old);
  ASSERT_EQ(migrate(old, builtInMigrations(), report), 0) << report;
  EXPECT_NE(report.find("database schema 6: nothing to do"), std::string::npos) << report;
  EXPECT_EQ(schemaOf(old), schemaOnce);
  for (std::size_t i = 0; i < std::size(kFirstVersionRows); ++i)
    EXPECT_EQ(rowsOf(old, kFirstVersionRows[i].table, kFirstVersionRows[i].columns), before[i])
        << kFirstVersionRows[i].table;
}

// Bounties as version 3 may hold them: Bob three times with different sums,
// between the rows of others, and Zed's row changed since it was inserted.
const char* const kThirdVersionBounties[] = {
    "INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f_zed', 100, 'Zed'), ('f_bob', 300, "
    "'Bob'),"
    " ('f_ann', 50, 'Ann'), ('f_bob', 500, 'Bobby'), ('f_cat', 70, 'Cat'), ('f_bob', 400, 'Bob')",
    "UPDATE bountyhunt SET credits = 150 WHERE charfile = 'f_zed'",
};
// The bounty list's statement: the rows in the table's own order.
constexpr const char* kBountyList = "SELECT charname, credits FROM bountyhunt";

TEST_F(SchemaMigrationsTest, BountiesOfACharacterAreMergedIntoItsFirstRowKeepingTheOrder) {
  const sim::DbSettings old = schemaAtVersion(3);
  for (const char* statement : kThirdVersionBounties) run(old, statement);
  ASSERT_EQ(sim::runSql(old, kBountyList),
            (std::vector<std::string>{"Zed | 150", "Bob | 300", "Ann | 50", "Bobby | 500", "Cat | 70",
                                      "Bob | 400"}));

  std::string report;
  // The six rows are numbered 1 to 6 and Bob's are 2, 4 and 6. Row 2 takes the highest of 300, 500
  // and 400, which is 500, and rows 4 and 6 go, the name Bobby with them. Ann therefore keeps 3
  // and Cat 5.
  ASSERT_EQ(migrate(old, builtInMigrations(), report), 0) << report;
  EXPECT_NE(
      report.find("applied 0004_bountyhunt_key\napplied 0005_applied_writes\napplied 0006_bounty_claims\n"
                  "database schema 6\n"),
      std::string::npos)
      << report;
  // A schema migrated with rows in it must have the same shape as a fresh one. The next id to be
  // given is not among what schemaOf reads, so the numbers used up by the merged rows make no
  // difference here.
  EXPECT_EQ(schemaOf(old), schemaOf(database));
  // Numbered in the order they were inserted (the merged ones leave gaps);
  // Bob keeps his first row and name, with the highest of his sums.
  EXPECT_EQ(sim::runSql(old, "SELECT id, charfile, charname, credits FROM bountyhunt ORDER BY id"),
            (std::vector<std::string>{"1 | f_zed | Zed | 150", "2 | f_bob | Bob | 500",
                                      "3 | f_ann | Ann | 50", "5 | f_cat | Cat | 70"}));
  // Read without ORDER BY, as the list does: Bob keeps the second place although the sum he now
  // has came from the fourth row.
  EXPECT_EQ(sim::runSql(old, kBountyList),
            (std::vector<std::string>{"Zed | 150", "Bob | 500", "Ann | 50", "Cat | 70"}));

  // From now on one row per character; a new one comes last, a changed one
  // stays in its place.
  EXPECT_EQ(
      sim::runSql(old, "INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f_ann', 1, 'Ann')")
          .front()
          .rfind("SQL error: Duplicate entry", 0),
      0u);
  // f_abe sorts before every other charfile here, so Abe's last place shows that the list follows
  // the order of insertion and not that of charfile.
  run(old, "INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f_abe', 10, 'Abe')");
  run(old, "UPDATE bountyhunt SET credits = 200, charname = 'Zedd' WHERE charfile = 'f_zed'");
  EXPECT_EQ(sim::runSql(old, kBountyList),
            (std::vector<std::string>{"Zedd | 200", "Bob | 500", "Ann | 50", "Cat | 70", "Abe | 10"}));
}

TEST_F(SchemaMigrationsTest, BountyKeyIsUndoneToTheShapeOfVersion3) {
  const sim::DbSettings third = schemaAtVersion(3);
  const sim::DbSettings fourth = schemaAtVersion(3);
  for (const char* statement : kThirdVersionBounties) run(fourth, statement);
  std::string report;
  ASSERT_EQ(migrate(fourth, builtInMigrations(), report), 0) << report;

  // The later migrations undone first, then the key's.
  const std::vector<Migration> all = builtInMigrations();
  // Goes from the newest migration down and stops before "ledger", the third, so 6, 5 and 4 are
  // undone. The undo statements are listed in the order of the changes they take back, hence the
  // inner reverse walk: the last change goes first, as it may rest on earlier ones.
  for (auto migration = all.rbegin(); migration != all.rend() && migration->name != "ledger"; ++migration)
    for (auto undo = migration->undo.rbegin(); undo != migration->undo.rend(); ++undo) run(fourth, *undo);
  ASSERT_EQ(all.at(3).name, "bountyhunt_key");
  // The records of versions 4 to 6 must be gone as well, because schemaOf lists what is recorded
  // and `third` has only 1 to 3.
  run(fourth, "DELETE FROM vexa_schema_migrations WHERE version >= 4");
  EXPECT_EQ(schemaOf(fourth), schemaOf(third));
  // The merged rows stay merged, in their order.
  EXPECT_EQ(sim::runSql(fourth, "SELECT * FROM bountyhunt"),
            (std::vector<std::string>{"f_zed | 150 | Zed", "f_bob | 500 | Bob", "f_ann | 50 | Ann",
                                      "f_cat | 70 | Cat"}));
}

TEST_F(SchemaMigrationsTest, MigrationFailingHalfWayLeavesVersionAndDataAsTheyWere) {
  exec("INSERT INTO mp_kills VALUES ('cf', 1, 2, 3, 4, 900)");
  exec("INSERT INTO vexa_systems VALUES (42, 'New York', '150')");
  // `database` is at version 6, so 0007 alone is pending. Its first three statements succeed and
  // the fourth fails on a table that does not exist. MySQL commits by itself at ALTER TABLE and
  // CREATE TABLE, so a rollback could not take these back and the undo part is needed. That part
  // holds one statement per change, in the same order, with DO 0, which does nothing, for the
  // INSERT.
  const std::string folder = migrationsWith("0007_broken.sql",
                                            "ALTER TABLE mp_kills ADD COLUMN streak INT NOT NULL DEFAULT 0;\n"
                                            "CREATE TABLE vexa_broken (\n  id INT NOT NULL PRIMARY KEY\n);\n"
                                            "UPDATE vexa_systems SET tax = '999';\n"
                                            "INSERT INTO vexa_no_such_table VALUES (1);\n"
                                            "-- undo\n"
                                            "ALTER TABLE mp_kills DROP COLUMN streak;\n"
                                            "DROP TABLE vexa_broken;\n"
                                            "UPDATE vexa_systems SET tax = '150';\n"
                                            "DO 0;\n");
  const std::vector<std::string> schemaBefore = schemaOf(database);
  const std::vector<std::string> killsBefore = rowsOf(database, "mp_kills");
  const std::vector<std::string> systemsBefore = rowsOf(database, "vexa_systems");

  std::string report;
  EXPECT_EQ(migrate(database, loadMigrations(folder), report), 1);
  EXPECT_NE(report.find("migration 0007_broken failed at its statement 4: "), std::string::npos) << report;
  EXPECT_NE(report.find("undone: the database stays at version 6\n"), std::string::npos) << report;
  // schemaOf covers the added column, the new table and the recorded versions, so a 7 left in
  // vexa_schema_migrations would show here as well.
  EXPECT_EQ(schemaOf(database), schemaBefore);
  EXPECT_EQ(rowsOf(database, "mp_kills"), killsBefore);
  EXPECT_EQ(rowsOf(database, "vexa_systems"), systemsBefore);
}

TEST_F(SchemaMigrationsTest, CheckListsWhatIsMissing) {
  struct Case {
    std::vector<const char*> changes;  // made to the case's fresh schema
    int code;
    std::vector<std::string> lines;  // each in the report
    // Text the report must not hold. The default suits cases with something wrong; the intact one
    // must not say "missing", and the last one watches for the advice to migrate instead.
    const char* absent = "consistent";
  };
  // DO 0 leaves the schema intact for the one case that passes. Deleting version rows leaves the
  // tables complete, yet the check must fail, as the recorded version counts too. In the last case
  // the table of migration 2 is gone while that of migration 3 is still there, a mixture no
  // version has.
  const Case cases[] = {
      {{"DO 0"}, 0, {"recorded version 6, this build needs 6\n", "consistent\n"}, "missing"},
      {{"ALTER TABLE mp_kills DROP COLUMN xp"}, 1, {"missing column mp_kills.xp\n"}},
      {{"ALTER TABLE bountyhunt DROP COLUMN id"}, 1, {"missing column bountyhunt.id\n"}},
      {{"DROP TABLE vexa_ledger"}, 1, {"missing table vexa_ledger\n"}},
      {{"DELETE FROM vexa_schema_migrations WHERE version > 1"},
       1,
       {"recorded version 1, this build needs 6\n"}},
      {{"DROP TABLE vexa_schema_migrations"},
       1,
       {"no version table (the tables are those of version 6), this build needs 6: run vexa-db migrate\n"}},
      // Migrating changes nothing on tables that fit no version: no advice
      // to run it.
      {{"DROP TABLE vexa_schema_migrations", "DROP TABLE vexa_active_missions"},
       1,
       {"no version table, and the tables fit no version: some of those of version 3 exist, "
        "but not all of them or not all of an earlier version; "
        "vexa-db migrate changes nothing on such a database: "
        "compare its tables with db/schema.sql and mend them by hand, or restore a backup\n",
        "missing table vexa_active_missions\n"},
       "run vexa-db migrate"},
  };
  for (const Case& c : cases) {
    const sim::DbSettings at = emptySchema();
    std::string report;
    ASSERT_EQ(migrate(at, builtInMigrations(), report), 0) << report;
    for (const char* change : c.changes)
      ASSERT_EQ(sim::runSql(at, change).front().rfind("SQL error", 0), std::string::npos) << change;
    EXPECT_EQ(check(at, report), c.code) << c.changes.back() << "\n" << report;
    for (const std::string& line : c.lines)
      EXPECT_NE(report.find(line), std::string::npos) << c.changes.back() << "\n" << report;
    EXPECT_EQ(report.find(c.absent), std::string::npos) << report;
  }
}

TEST_F(SchemaMigrationsTest, ProgramReadsTheConfigAndKeepsThePasswordToItself) {
  const sim::DbSettings at = emptySchema();
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("vexa_db_config_" + std::to_string(::getpid()) + ".cfg");
  // The program has to cut off the trailing "; the password": taken as part of the value, it would
  // make the login fail. The stream closes at the end of the statement, so the file is complete
  // before the program starts.
  std::ofstream(config) << "[Config]\nEnabled = true\n[SQL]\nSQLServerIP = " << at.host
                        << "\nSQLServerPort = " << at.port << "\nSQLServerUser = " << at.user
                        << "\nSQLServerPass = " << at.password
                        << " ; the password\nSQLServerDatabase = " << at.schema << "\n";
  struct Case {
    const char* job;
    int code;
    const char* line;
  };
  // The order matters, as the jobs share one schema: the first check meets it empty and exits with
  // 1, migrate creates the tables, and the second check then finds nothing missing.
  const Case cases[] = {
      {"check", 1, "missing table con_test"},
      {"migrate", 0, "database schema 6"},
      {"check", 0, "consistent"},
  };
  for (const Case& c : cases) {
    // 2>&1 puts standard error into the same text, so the search for the password covers both
    // streams.
    const std::string command =
        std::string(VEXA_DB_TOOL) + " " + c.job + " --config " + config.string() + " 2>&1";
    const CommandOutput run = runCommand(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.code, c.code) << c.job << "\n" << output;
    EXPECT_NE(output.find(c.line), std::string::npos) << c.job << "\n" << output;
    EXPECT_NE(output.find("database " + at.user + "@"), std::string::npos) << output;
    EXPECT_EQ(output.find(at.password), std::string::npos) << output;
  }
  std::filesystem::remove(config);
}

}  // namespace
