// The simulator's database access through the MySQL connector. This side
// speaks UTF-8 (scenario files and the transcript are UTF-8), unlike the
// plugin, whose narrow text is Windows-1252.
#include "program/database.h"

#include <cppconn/connection.h>
#include <cppconn/exception.h>
#include <cppconn/resultset.h>
#include <cppconn/resultset_metadata.h>
#include <cppconn/statement.h>
#include <mysql_driver.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "util/sql_script.h"

namespace sim {
namespace {

// The server's error number for CREATE DATABASE of an existing schema.
constexpr int kDatabaseExists = 1007;

// Opens a connection and passes its ownership to the caller. An SQLException from the connector is
// left to the caller, which turns it into its own kind of error.
std::unique_ptr<sql::Connection> connectTo(const DbSettings& settings) {
  sql::ConnectOptionsMap options;
  options["hostName"] = sql::SQLString("tcp://" + settings.host + ":" + settings.port);
  options["userName"] = sql::SQLString(settings.user);
  options["password"] = sql::SQLString(settings.password);
  options["OPT_CHARSET_NAME"] = sql::SQLString("utf8mb4");
  options["characterSetResults"] = sql::SQLString("utf8mb4");
  // The driver instance belongs to the connector and must not be deleted; only the connection it
  // returns is ours to free.
  std::unique_ptr<sql::Connection> connection(sql::mysql::get_driver_instance()->connect(options));
  // An empty schema means no default database, which createFreshDatabase relies on before its
  // schema exists.
  if (!settings.schema.empty()) connection->setSchema(settings.schema);
  return connection;
}

// Binary mode keeps the bytes as they are in the file. An empty file gives an empty string, while
// one that can't be opened throws.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the file's statements in order on the connection's current schema and stops at the first
// failure; statements that ran before it are not undone here.
void loadFile(sql::Connection& connection, const std::string& path) {
  if (path.empty()) return;
  std::unique_ptr<sql::Statement> statement(connection.createStatement());
  for (const std::string& sql : splitSqlStatements(readFile(path))) {
    try {
      // A statement that gives rows has them read and dropped, so that the
      // connection is ready for the next one.
      if (statement->execute(sql)) std::unique_ptr<sql::ResultSet> rows(statement->getResultSet());
    } catch (const sql::SQLException& error) {
      // The rethrown error is a plain runtime_error, so it passes the SQLException handler in
      // createFreshDatabase unchanged and keeps the file name and the start of the statement.
      throw std::runtime_error(path + ": " + error.what() + " in: " + sql.substr(0, 200));
    }
  }
}

}  // namespace

bool dbSettingsFromEnvironment(DbSettings& settings) {
  struct Variable {
    const char* name;
    std::string DbSettings::*field;
  };
  static const Variable variables[] = {
      {"VEXA_DB_HOST", &DbSettings::host},   {"VEXA_DB_PORT", &DbSettings::port},
      {"VEXA_DB_USER", &DbSettings::user},   {"VEXA_DB_PASS", &DbSettings::password},
      {"VEXA_DB_NAME", &DbSettings::schema},
  };
  // Values are gathered in a local copy, so the caller's settings stay untouched when a variable
  // is missing. A variable that is set but empty counts as present.
  DbSettings read;
  for (const Variable& variable : variables) {
    const char* value = std::getenv(variable.name);
    if (value == nullptr) return false;
    read.*variable.field = value;
  }
  settings = read;
  return true;
}

DbSettings createFreshDatabase(const DbSettings& server, const std::string& schemaFile,
                               const std::string& seedFile) {
  static unsigned counter = 0;
  try {
    DbSettings admin = server;
    // Without this, connectTo would select the schema named in the settings, which need not exist
    // on the server.
    admin.schema.clear();
    std::unique_ptr<sql::Connection> connection = connectTo(admin);
    std::unique_ptr<sql::Statement> statement(connection->createStatement());
    DbSettings fresh = server;
    // A schema name left over from an earlier process with the same id is
    // skipped; the name is made only of digits and letters we choose.
    for (;;) {
      // The counter goes up on each try: process 4711 tries vexa_4711_1 and, if that is taken,
      // vexa_4711_2.
      fresh.schema = "vexa_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
      try {
        statement->execute("CREATE DATABASE `" + fresh.schema + "` CHARACTER SET utf8mb4");
        break;
      } catch (const sql::SQLException& error) {
        // Only a name clash leads to another try. Other errors, such as a missing privilege, would
        // repeat forever, so they go to the outer handler.
        if (error.getErrorCode() != kDatabaseExists) throw;
      }
    }
    // The connection was opened without a schema, so unqualified table names in the two files need
    // this one selected first.
    connection->setSchema(fresh.schema);
    loadFile(*connection, schemaFile);
    loadFile(*connection, seedFile);
    return fresh;
  } catch (const sql::SQLException& error) {
    throw std::runtime_error(std::string("cannot create a fresh database: ") + error.what());
  }
}

std::vector<std::string> runSql(const DbSettings& settings, const std::string& statementText) {
  std::vector<std::string> lines;
  try {
    std::unique_ptr<sql::Connection> connection = connectTo(settings);
    std::unique_ptr<sql::Statement> statement(connection->createStatement());
    // True means a result set, even one with no rows, which then gives no lines at all.
    if (statement->execute(statementText)) {
      std::unique_ptr<sql::ResultSet> rows(statement->getResultSet());
      const unsigned columns = rows->getMetaData()->getColumnCount();
      while (rows->next()) {
        std::string line;
        // Connector columns count from 1. A row holding 7 and a null becomes "7 | NULL".
        for (unsigned column = 1; column <= columns; ++column) {
          if (column > 1) line += " | ";
          line += rows->isNull(column) ? std::string("NULL") : std::string(rows->getString(column));
        }
        lines.push_back(line);
      }
    } else {
      lines.push_back("affected: " + std::to_string(statement->getUpdateCount()));
    }
  } catch (const sql::SQLException& error) {
    // Lines already gathered stay in front of the error line.
    lines.push_back(std::string("SQL error: ") + error.what());
  }
  return lines;
}

}  // namespace sim
