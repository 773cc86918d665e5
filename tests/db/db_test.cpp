/*
 * Gives each database test its surroundings: a new schema, plugin settings aimed at it, and
 * standard error caught in a buffer. SetUp fills `database` first and then copies it into the
 * plugin's settings. Statements run through sql, value, exec and refuseRow use `database` itself,
 * so they still reach the server after useClosedPort has changed the plugin's port.
 */
#include "db_test.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>

#include "db/settings.h"
#include "db/write_behind.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "output/transcript.h"

namespace {

// A loopback port that was free a moment ago: bound, read and closed again.
std::string closedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reports.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  std::string port = "1";
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = std::to_string(ntohs(address.sin_port));
  }
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace

void DbTest::SetUp() {
  sim::reset();
  resetPluginKeepingGameData();
  sim::DbSettings server;
  ASSERT_TRUE(sim::dbSettingsFromEnvironment(server))
      << "no database: set VEXA_DB_HOST, VEXA_DB_PORT, VEXA_DB_USER, VEXA_DB_PASS and VEXA_DB_NAME "
         "(scripts/test.sh starts a private server)";
  try {
    database = sim::createFreshDatabase(server, VEXA_SOURCE_DIR "/db/schema.sql",
                                        VEXA_SOURCE_DIR "/db/seed_skills.sql");
  } catch (const std::exception& error) {
    FAIL() << error.what();
  }
  pointAtDatabase();
  // Redirected last, so a SetUp that stops early leaves std::cerr as it was.
  savedStderr_ = std::cerr.rdbuf(stderr_.rdbuf());
}

void DbTest::TearDown() {
  // TearDown also runs after a SetUp that failed, when the saved buffer is still null and the
  // schema name may be empty.
  if (savedStderr_ != nullptr) std::cerr.rdbuf(savedStderr_);
  resetPluginKeepingGameData();
  if (!database.schema.empty()) sim::runSql(database, "DROP DATABASE `" + database.schema + "`");
}

std::vector<std::string> DbTest::sql(const std::string& statement) const {
  settleWriteBehind();  // what the plugin queued comes first
  return sim::runSql(database, statement);
}

std::string DbTest::value(const std::string& query) const {
  const std::vector<std::string> rows = sql(query);
  EXPECT_EQ(rows.size(), 1u) << query;
  return rows.empty() ? std::string("<no row>") : rows.front();
}

void DbTest::exec(const std::string& statement) const {
  for (const std::string& line : sql(statement)) {
    // rfind from position 0 matches only at the start of the line, so a row that merely contains
    // the text passes.
    ASSERT_EQ(line.rfind("SQL error: ", 0), std::string::npos) << statement << ": " << line;
  }
}

void DbTest::refuseRow(const std::string& table, const std::string& column, const std::string& text,
                       const std::string& event) const {
  // The trigger is named after table and event alone, so a schema can hold one refusal per pair,
  // such as refuse_mp_kills_INSERT.
  exec("CREATE TRIGGER refuse_" + table + "_" + event + " BEFORE " + event + " ON " + table +
       " FOR EACH ROW IF NEW." + column + " = '" + text +
       "' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused " + text + "'; END IF");
}

void DbTest::pointAtDatabase() {
  SQLServerIP = database.host;
  SQLServerPort = database.port;
  SQLServerUser = database.user;
  SQLServerPass = database.password;
  SQLServerDatabase = database.schema;
  databaseReady = true;
}

void DbTest::clearOutput() {
  sim::transcript().clear();
  stderr_.str("");
}

void DbTest::useClosedPort() {
  SQLServerPort = closedLoopbackPort();
}

std::string DbTest::console() const {
  return sim::transcript().consoleText();
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // Resumes after the whole match, so overlaps are not counted: "aa" occurs twice in "aaaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}
