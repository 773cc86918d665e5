// The migrations of db/migrations: read from their files (or from the copy
// built into vexa-db), split into the statements of the change and of its
// undo, and what they make: the tables and columns of each version.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// One file NNNN_name.sql: from version NNNN-1 to NNNN.
struct Migration {
  int version = 0;
  std::string name;                 // the file name's part after "NNNN_", without ".sql"
  std::vector<std::string> change;  // the statements, in order
  std::vector<std::string> undo;    // undo[i] undoes change[i]
};

// The migration of the file `fileName` with `text`. Throws
// std::runtime_error naming the file when the name is not NNNN_name.sql, the
// "-- undo" line is missing, or the undo part has not one statement for each
// statement of the change.
Migration parseMigration(const std::string& fileName, const std::string& text);

// The migrations of the files *.sql in `folder`, by version. Throws
// std::runtime_error when one cannot be read or parsed, or when the versions
// are not 1, 2, 3 ... without a gap.
std::vector<Migration> loadMigrations(const std::string& folder);

// The migrations built into vexa-db; checked as loadMigrations checks.
std::vector<Migration> builtInMigrations();

// The migrations of (file name, text) pairs, checked as loadMigrations checks.
std::vector<Migration> migrationsOf(const std::vector<std::pair<std::string, std::string>>& files);

// Table name -> its columns.
using SchemaModel = std::map<std::string, std::set<std::string>>;

// What the migrations up to and with `version` make (CREATE TABLE with one
// column per line, ALTER TABLE ... ADD COLUMN / DROP COLUMN, DROP TABLE).
SchemaModel schemaAt(const std::vector<Migration>& migrations, int version);

// The tables that the one migration creates.
std::set<std::string> tablesCreatedBy(const Migration& migration);

// The columns that the one migration adds to tables it does not create
// (ALTER TABLE ... ADD COLUMN), by table.
SchemaModel columnsAddedBy(const Migration& migration);
