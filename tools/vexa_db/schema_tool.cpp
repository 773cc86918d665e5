/*
 * Compares the tables and columns of the selected schema with those the migrations make, and runs
 * the migrations that are still due. The version table is the only record of progress: when it is
 * absent, detectedVersion infers the version from the tables, and migrateDatabase writes that down
 * before going on. Each migration then passes through apply, which runs its statements, records
 * it, or undoes what ran. Refused rights leave as RightRefused, through runFor or from apply
 * itself, while other server errors end migrateDatabase with a masked report.
 */
#include "schema_tool.h"

#include <cppconn/exception.h>
#include <cppconn/prepared_statement.h>
#include <cppconn/resultset.h>
#include <cppconn/statement.h>

#include <memory>
#include <optional>

#include "db/secret_mask.h"
#include "refused_right.h"

const char* const kVersionTableStatement =
    "CREATE TABLE vexa_schema_migrations ("
    " version INT NOT NULL PRIMARY KEY,"
    " name VARCHAR(255) NOT NULL,"
    " applied_at DATETIME NOT NULL"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin";

namespace {

constexpr const char* kVersionTable = "vexa_schema_migrations";
constexpr const char* kColumnsQuery =
    "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = DATABASE()";
// COALESCE turns the NULL that MAX gives on an empty table into 0, the version before the first
// migration.
constexpr const char* kVersionQuery = "SELECT COALESCE(MAX(version), 0) FROM vexa_schema_migrations";
constexpr const char* kRecordStatement =
    "INSERT INTO vexa_schema_migrations (version, name, applied_at) VALUES (?, ?, NOW())";

// A refused right of `error`, the server's answer to `statement`, as
// RightRefused naming `neededBy`; any other error as it is.
[[noreturn]] void rethrowNamed(const sql::SQLException& error, const std::string& statement,
                               const std::string& neededBy) {
  if (const auto right = refusedRight(error.getErrorCode(), error.what(), statement))
    throw RightRefused(*right, neededBy);
  // Rethrows the exception being handled with its own type, so this function may be called only
  // from inside a catch block.
  throw;
}

// The result of `work`, which runs `statement`; a refused right is thrown as
// RightRefused naming `neededBy`.
template <typename Work>
auto runFor(const std::string& statement, const std::string& neededBy, Work work) {
  try {
    return work();
  } catch (const sql::SQLException& error) {
    rethrowNamed(error, statement, neededBy);
  }
}

// The columns of the selected schema, by table.
SchemaModel columnsOf(sql::Connection& connection) {
  return runFor(kColumnsQuery, "the read of the tables", [&] {
    std::unique_ptr<sql::Statement> statement(connection.createStatement());
    std::unique_ptr<sql::ResultSet> rows(statement->executeQuery(kColumnsQuery));
    SchemaModel model;
    while (rows->next()) model[rows->getString(1)].insert(rows->getString(2));
    return model;
  });
}

int recordedVersion(sql::Connection& connection) {
  return runFor(kVersionQuery, std::string("the read of the version table ") + kVersionTable, [&] {
    std::unique_ptr<sql::Statement> statement(connection.createStatement());
    std::unique_ptr<sql::ResultSet> rows(statement->executeQuery(kVersionQuery));
    return rows->next() ? rows->getInt(1) : 0;
  });
}

// Lets the server's error through unchanged: apply catches it to start the undo, and
// migrateDatabase wraps the call in runFor. The primary key makes a second record of the same
// version fail.
void record(sql::Connection& connection, const Migration& migration) {
  std::unique_ptr<sql::PreparedStatement> statement(connection.prepareStatement(kRecordStatement));
  statement->setInt(1, migration.version);
  statement->setString(2, migration.name);
  statement->executeUpdate();
}

void execute(sql::Connection& connection, const std::string& text) {
  std::unique_ptr<sql::Statement> statement(connection.createStatement());
  // A statement that yields rows has its result fetched and released at once; the rows themselves
  // are not looked at.
  if (statement->execute(text)) std::unique_ptr<sql::ResultSet> rows(statement->getResultSet());
}

std::string label(const Migration& migration) {
  std::string number = std::to_string(migration.version);
  // Pads to four digits: 7 becomes 0007. The min keeps the unsigned subtraction from wrapping when
  // the number has five digits or more.
  return std::string(4 - std::min<std::size_t>(4, number.size()), '0') + number + "_" + migration.name;
}

// What a migration's statement (its number from 1; one past the last: the
// record of the migration) is called in the report of a refused right.
std::string neededBy(const Migration& migration, std::size_t statement) {
  const std::string file = label(migration) + ".sql";
  if (statement > migration.change.size()) return "the record of " + file + " in " + kVersionTable;
  return file + ", statement " + std::to_string(statement);
}

// Runs one migration; on a failure the undo of the statements that ran, last
// first. False (reported) when it failed; throws RightRefused after the undo
// when the failure was a refused right.
bool apply(sql::Connection& connection, const Migration& migration, const std::string& password,
           std::ostream& out) {
  // Counts the statements that succeeded, which is also the index of the one running. With three
  // statements and a failure in the second it is 1: the report says statement 2, and only undo[0]
  // runs. If the record fails it is 3, and all three are undone. Undo statements are used because
  // MySQL and MariaDB commit implicitly on most schema changes, so a rollback would not take them
  // back.
  std::size_t done = 0;
  // Kept until the undo is over; throwing from the catch block would leave the statements that ran
  // in place.
  std::optional<RightRefused> refused;
  try {
    for (; done < migration.change.size(); ++done) execute(connection, migration.change[done]);
    record(connection, migration);
    out << "applied " << label(migration) << "\n";
    return true;
  } catch (const sql::SQLException& error) {
    out << "migration " << label(migration) << " failed at its statement " << done + 1 << ": "
        << maskPassword(error.what(), password) << "\n";
    // Past the last statement the failure was the record's, so its INSERT serves as the statement
    // from which the right is read.
    const std::string& statement = done < migration.change.size() ? migration.change[done] : kRecordStatement;
    if (const auto right = refusedRight(error.getErrorCode(), error.what(), statement))
      refused.emplace(*right, neededBy(migration, done + 1));
  }
  // The statement that failed changed nothing; a failed record leaves every
  // statement of the change to undo.
  while (done > 0) {
    --done;
    try {
      execute(connection, migration.undo[done]);
    } catch (const sql::SQLException& error) {
      out << "its undo failed at statement " << done + 1 << ": " << maskPassword(error.what(), password)
          << "\nthe database is between versions " << migration.version - 1 << " and " << migration.version
          << ": restore the backup\n";
      // The first undo that fails ends the undoing; those of the earlier statements are not tried.
      // The refused right, if there was one, still reaches the caller.
      if (refused) throw *refused;
      return false;
    }
  }
  out << "undone: the database stays at version " << migration.version - 1 << "\n";
  if (refused) throw *refused;
  return false;
}

}  // namespace

int detectedVersion(const SchemaModel& present, const std::vector<Migration>& migrations,
                    std::string& problem) {
  int version = 0;
  bool stopped = false;
  for (const Migration& migration : migrations) {
    // What the migration makes (its tables and added columns), and how much
    // of it the database has.
    std::size_t made = 0, found = 0;
    for (const std::string& table : tablesCreatedBy(migration)) {
      ++made;
      found += present.count(table);
    }
    for (const auto& [table, columns] : columnsAddedBy(migration)) {
      const auto columnsThere = present.find(table);
      for (const std::string& column : columns) {
        ++made;
        found += columnsThere != present.end() && columnsThere->second.count(column);
      }
    }
    // A migration counts only when all it makes is there. If version 2 creates table b and adds
    // column a.x, a database with a.x but without b gives made 2 and found 1, so the result is -1.
    // With neither, found is 0 and version 1 stands.
    if (!stopped && made > 0 && found == made) {
      version = migration.version;
      continue;
    }
    // The loop goes on after the first migration that does not count, because any trace of a later
    // one means the tables fit no version.
    stopped = true;
    if (found > 0) {
      problem = "the tables fit no version: some of those of version " + std::to_string(migration.version) +
                " exist, but not all of them or not all of an earlier version";
      return -1;
    }
  }
  return version;
}

int migrateDatabase(sql::Connection& connection, const std::vector<Migration>& migrations,
                    const std::string& password, std::ostream& out) {
  const int newest = migrations.empty() ? 0 : migrations.back().version;
  try {
    const SchemaModel present = columnsOf(connection);
    if (!present.count(kVersionTable)) {
      std::string problem;
      const int detected = detectedVersion(present, migrations, problem);
      // Decided before the version table is created, so the report that nothing changed holds.
      if (detected < 0) {
        out << "no version table, and " << problem << ": nothing changed\n";
        return 1;
      }
      runFor(kVersionTableStatement, std::string("the version table ") + kVersionTable,
             [&] { execute(connection, kVersionTableStatement); });
      // Records the detected versions without running their statements, since their tables already
      // exist. With 3 detected, versions 1 to 3 get a row and the loop below starts at 4.
      for (const Migration& migration : migrations) {
        if (migration.version > detected) break;
        runFor(kRecordStatement, neededBy(migration, migration.change.size() + 1),
               [&] { record(connection, migration); });
      }
      if (detected == 0) {
        out << "no version table and no table of VEXA: from version 0\n";
      } else {
        out << "no version table: the tables are those of version " << detected << ", recorded as such\n";
      }
    }
    // Read back from the table on both paths, whether it was there before or has just been filled.
    const int recorded = recordedVersion(connection);
    if (recorded > newest) {
      out << "database schema " << recorded << " is newer than this vexa-db knows (" << newest
          << "): nothing changed\n";
      return 1;
    }
    for (const Migration& migration : migrations) {
      if (migration.version <= recorded) continue;
      // A failed migration ends the run, because the later ones build on its result.
      if (!apply(connection, migration, password, out)) return 1;
    }
    // The number is read again after the loop, while "nothing to do" depends on the version before
    // it: starting from 3 with 5 as the newest prints 5 without that remark.
    out << "database schema " << recordedVersion(connection) << (recorded == newest ? ": nothing to do" : "")
        << "\n";
    return 0;
  } catch (const sql::SQLException& error) {
    // RightRefused is no SQLException, so it passes this handler and reaches the caller.
    out << "database error: " << maskPassword(error.what(), password) << "\n";
    return 1;
  }
}

int checkDatabase(sql::Connection& connection, const std::vector<Migration>& migrations, std::ostream& out) {
  const int newest = migrations.empty() ? 0 : migrations.back().version;
  // Only reads the database. There is no handler here, so unlike in migrateDatabase a server error
  // goes to the caller as an exception.
  const SchemaModel present = columnsOf(connection);
  bool problems = false;
  if (present.count(kVersionTable)) {
    const int recorded = recordedVersion(connection);
    out << "recorded version " << recorded << ", this build needs " << newest << "\n";
    problems = recorded != newest;
  } else {
    std::string problem;
    const int detected = detectedVersion(present, migrations, problem);
    if (detected < 0) {
      // vexa-db migrate leaves such tables alone: they need a person.
      out << "no version table, and " << problem << "; vexa-db migrate changes nothing on such a database: "
          << "compare its tables with db/schema.sql and mend them by hand, or restore a backup\n";
    } else {
      out << "no version table (the tables are those of version " << detected << "), this build needs "
          << newest << ": run vexa-db migrate\n";
    }
    // A missing version table is a problem by itself, even when every table and column below is
    // found.
    problems = true;
  }
  // The comparison goes one way and by name: tables or columns the migrations do not know are not
  // reported, nor are differing column types. It uses the newest version even if an older one is
  // recorded, so an outdated database also lists what it has yet to gain.
  for (const auto& [table, columns] : schemaAt(migrations, newest)) {
    const auto found = present.find(table);
    if (found == present.end()) {
      out << "missing table " << table << "\n";
      problems = true;
      // A missing table gets one line; its columns are not listed as well.
      continue;
    }
    for (const std::string& column : columns) {
      if (found->second.count(column)) continue;
      out << "missing column " << table << "." << column << "\n";
      problems = true;
    }
  }
  if (!problems) out << "consistent\n";
  return problems ? 1 : 0;
}
