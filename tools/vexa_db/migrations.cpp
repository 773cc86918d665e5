/*
 * Parses numbered SQL files into migrations and works out, from their statements alone, which
 * tables and columns the database should have. File texts are split into changes and undo
 * statements, then sorted and checked to be numbered without gaps. The schema functions replay the
 * changes in that order, without a database, by matching the leading words of each statement. This
 * is no full SQL parser: it relies on one column per line in CREATE TABLE and on the word COLUMN
 * in ALTER TABLE.
 */
#include "migrations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "util/sql_script.h"

namespace {

// Compared with the trimmed line, so blanks or a "\r" around it do no harm, but case and inner
// spacing must match.
constexpr const char* kUndoLine = "-- undo";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The words of a statement, split at blanks, parentheses and commas, without
// backquotes.
std::vector<std::string> wordsOf(const std::string& statement) {
  std::vector<std::string> words;
  std::string word;
  for (char c : statement) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == ',') {
      if (!word.empty()) words.push_back(word);
      // Runs after every separator, and empty words are not stored, so "`a` (id" gives just "a"
      // and "id".
      word.clear();
    } else if (c != '`') {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Whether `words` from `at` on read `expected` (keywords in capitals); moves
// `at` past them when they do.
bool reads(const std::vector<std::string>& words, std::size_t& at,
           std::initializer_list<const char*> expected) {
  // Works on a copy, so a failed match leaves `at` where it was and the caller can try another
  // form from the same place.
  std::size_t i = at;
  for (const char* keyword : expected) {
    if (i >= words.size() || upper(words[i]) != keyword) return false;
    ++i;
  }
  at = i;
  return true;
}

// The name after `keywords` and an optional IF [NOT] EXISTS at the start of
// `words`; empty when the statement does not start so.
std::string nameAfter(const std::vector<std::string>& words, std::initializer_list<const char*> keywords) {
  std::size_t at = 0;
  if (!reads(words, at, keywords)) return {};
  // Both forms are optional; when neither matches, `at` already stands on the name.
  if (!reads(words, at, {"IF", "NOT", "EXISTS"})) reads(words, at, {"IF", "EXISTS"});
  return at < words.size() ? words[at] : std::string();
}

// The columns that ADD COLUMN (or, with `keyword` "DROP", DROP COLUMN) names
// in an ALTER TABLE statement.
std::vector<std::string> alteredColumns(const std::vector<std::string>& words, const char* keyword) {
  std::vector<std::string> columns;
  // Tries every position because one statement can name several columns: "ADD COLUMN a INT, ADD
  // COLUMN b INT" gives a and b. "ADD KEY" does not match, as COLUMN has to follow.
  for (std::size_t at = 0; at < words.size(); ++at) {
    std::size_t next = at;
    if (!reads(words, next, {keyword, "COLUMN"})) continue;
    if (!reads(words, next, {"IF", "NOT", "EXISTS"})) reads(words, next, {"IF", "EXISTS"});
    if (next < words.size()) columns.push_back(words[next]);
  }
  return columns;
}

// Whether `fileName` is NNNN_name.sql.
bool isMigrationName(const std::string& fileName) {
  const std::string suffix = ".sql";
  // The shortest name is like "0001_a.sql", ten characters. Checking this first keeps the fixed
  // positions read below inside the string.
  if (fileName.size() < 4 + 1 + 1 + suffix.size()) return false;
  if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!std::isdigit(static_cast<unsigned char>(fileName[i]))) return false;
  if (fileName[4] != '_') return false;
  for (std::size_t i = 5; i < fileName.size() - suffix.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(fileName[i])) && fileName[i] != '_') return false;
  return true;
}

// The columns of a CREATE TABLE statement: the first word of each line of
// its body that does not start a key or a constraint.
std::set<std::string> columnsOf(const std::string& statement) {
  static const std::set<std::string> notColumns = {"PRIMARY", "KEY",      "UNIQUE",  "INDEX", "CONSTRAINT",
                                                   "FOREIGN", "FULLTEXT", "SPATIAL", "CHECK"};
  std::set<std::string> columns;
  const auto open = statement.find('(');
  // The last ")" closes the body, since types such as DECIMAL(10, 2) have parentheses of their
  // own; table options after it are left out.
  const auto close = statement.rfind(')');
  std::istringstream body(statement.substr(open + 1, close - open - 1));
  std::string line;
  while (std::getline(body, line)) {
    line = trimmed(line);
    if (line.empty()) continue;
    // Stops at "(" as well, so "KEY(id)" is recognized as a key and not taken for a column.
    std::string word = line.substr(0, line.find_first_of(" \t(,"));
    word.erase(std::remove(word.begin(), word.end(), '`'), word.end());
    if (word.empty() || notColumns.count(upper(word))) continue;
    columns.insert(word);
  }
  return columns;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Migration parseMigration(const std::string& fileName, const std::string& text) {
  if (!isMigrationName(fileName))
    throw std::runtime_error(fileName + ": not a migration's name (NNNN_name.sql)");
  Migration migration;
  // The name check guarantees four digits, so stoi cannot fail here; "0007" gives 7.
  migration.version = std::stoi(fileName.substr(0, 4));
  // Drops the five characters of "NNNN_" and the four of ".sql": "0001_first.sql" gives "first".
  migration.name = fileName.substr(5, fileName.size() - 5 - 4);
  std::istringstream lines(text);
  std::string line, change, undo;
  bool inUndo = false;
  while (std::getline(lines, line)) {
    // Only the first such line splits the file; a later one stays in the undo text.
    if (!inUndo && trimmed(line) == kUndoLine) {
      inUndo = true;
      continue;
    }
    (inUndo ? undo : change) += line + "\n";
  }
  if (!inUndo) throw std::runtime_error(fileName + ": no \"-- undo\" line");
  migration.change = splitSqlStatements(change);
  migration.undo = splitSqlStatements(undo);
  if (migration.change.empty()) throw std::runtime_error(fileName + ": no statement");
  // Requires as many undo statements as changes, though it compares only the counts, not whether
  // an undo fits its change.
  if (migration.change.size() != migration.undo.size())
    throw std::runtime_error(fileName + ": " + std::to_string(migration.change.size()) + " statements but " +
                             std::to_string(migration.undo.size()) + " undo statements");
  return migration;
}

std::vector<Migration> migrationsOf(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<Migration> migrations;
  for (const auto& [fileName, text] : files) migrations.push_back(parseMigration(fileName, text));
  // Input may come in any order; callers get ascending versions, which schemaAt() depends on.
  std::sort(migrations.begin(), migrations.end(),
            [](const Migration& a, const Migration& b) { return a.version < b.version; });
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    // After sorting, position i must hold version i + 1. Both 1, 2, 4 and 1, 2, 2 fail at the
    // third place and are reported as migration 3. An empty list passes.
    if (migrations[i].version != static_cast<int>(i) + 1)
      throw std::runtime_error("migration " + std::to_string(i + 1) + " is missing or there twice");
  }
  return migrations;
}

std::vector<Migration> loadMigrations(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code error;
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, so the error is looked at after the loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // Other files are skipped, but a .sql file with a wrong name makes parseMigration() throw.
    if (entry.path().extension() != ".sql") continue;
    files.emplace_back(entry.path().filename().string(), readFile(entry.path()));
  }
  if (error) throw std::runtime_error("cannot read the folder " + folder);
  return migrationsOf(files);
}

std::set<std::string> tablesCreatedBy(const Migration& migration) {
  std::set<std::string> tables;
  for (const std::string& statement : migration.change) {
    const std::string table = nameAfter(wordsOf(statement), {"CREATE", "TABLE"});
    if (!table.empty()) tables.insert(table);
  }
  return tables;
}

SchemaModel columnsAddedBy(const Migration& migration) {
  const std::set<std::string> created = tablesCreatedBy(migration);
  SchemaModel added;
  for (const std::string& statement : migration.change) {
    const std::vector<std::string> words = wordsOf(statement);
    const std::string table = nameAfter(words, {"ALTER", "TABLE"});
    // Columns added to a table that the same migration creates are left out, so the result covers
    // only tables this migration did not make itself.
    if (table.empty() || created.count(table)) continue;
    for (const std::string& column : alteredColumns(words, "ADD")) added[table].insert(column);
  }
  return added;
}

// Replays the changes from an empty model up to and including `version`; version 0 gives an empty
// model, as numbering starts at 1.
SchemaModel schemaAt(const std::vector<Migration>& migrations, int version) {
  SchemaModel model;
  for (const Migration& migration : migrations) {
    // Stopping here instead of skipping is right only because the migrations are sorted by
    // version.
    if (migration.version > version) break;
    for (const std::string& statement : migration.change) {
      const std::vector<std::string> words = wordsOf(statement);
      if (const std::string table = nameAfter(words, {"CREATE", "TABLE"}); !table.empty()) {
        // Passes the statement itself, not its words, because columnsOf() needs the line breaks to
        // tell columns apart.
        model[table] = columnsOf(statement);
      } else if (const std::string dropped = nameAfter(words, {"DROP", "TABLE"}); !dropped.empty()) {
        model.erase(dropped);
      } else if (const std::string altered = nameAfter(words, {"ALTER", "TABLE"}); !altered.empty()) {
        std::set<std::string>& columns = model[altered];
        for (const std::string& column : alteredColumns(words, "ADD")) columns.insert(column);
        for (const std::string& column : alteredColumns(words, "DROP")) columns.erase(column);
      }
    }
  }
  return model;
}
