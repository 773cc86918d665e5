// The simulator's own access to the database, as a tool outside the plugin
// would have it: making a fresh private schema for a run and running SQL that
// a scenario gives (setting a tax, linking an account, checking rows).
#pragma once

#include <string>
#include <vector>

namespace sim {

// Where a MySQL/MariaDB server is and how to log in.
struct DbSettings {
  std::string host;
  std::string port;
  std::string user;
  std::string password;
  std::string schema;
};

// Reads VEXA_DB_HOST, VEXA_DB_PORT, VEXA_DB_USER, VEXA_DB_PASS and
// VEXA_DB_NAME; false when any of them is missing.
bool dbSettingsFromEnvironment(DbSettings& settings);

// Creates a new schema with a unique name on the server of `server`, loads the
// schema file and then the seed file (each may be empty to skip it), and
// returns the settings that select it. Throws std::runtime_error on failure.
DbSettings createFreshDatabase(const DbSettings& server, const std::string& schemaFile,
                               const std::string& seedFile);

// Runs one SQL statement. A query gives one line per row with the columns
// separated by " | " (NULL as "NULL"); an update gives "affected: N". A
// database error gives one line "SQL error: " and the server's message.
std::vector<std::string> runSql(const DbSettings& settings, const std::string& statement);

}  // namespace sim
