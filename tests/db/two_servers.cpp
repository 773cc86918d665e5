/*
 * Runs two simulated servers against one fresh database for the length of a test case. SetUp
 * creates the schema, then gives each server its own tree and settings before starting its
 * process. Cases send commands through play and enter, look at the tables with sql, and pick lines
 * out of the printed output with chatOf and consoleOf. The Server value indexes identities, trees
 * and processes alike, so their orders must agree.
 */
#include "two_servers.h"

#include <fstream>
#include <sstream>

namespace {

constexpr const char* kIdentities[] = {"server-a", "server-b"};

// The lines of `output` with `tag` in front, without it.
std::vector<std::string> linesTagged(const std::string& output, const std::string& tag) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(tag, 0) == 0) lines.push_back(line.substr(tag.size()));
  return lines;
}

}  // namespace

void TwoServers::SetUp() {
  sim::DbSettings server;
  ASSERT_TRUE(sim::dbSettingsFromEnvironment(server))
      << "no database: set VEXA_DB_HOST, VEXA_DB_PORT, VEXA_DB_USER, VEXA_DB_PASS and VEXA_DB_NAME "
         "(scripts/test.sh starts a private server)";
  database_ = sim::createFreshDatabase(server, VEXA_SOURCE_DIR "/db/schema.sql",
                                       VEXA_SOURCE_DIR "/db/seed_skills.sql");
  for (Server which : {serverA, serverB}) {
    roots_[which] = std::make_unique<sim::PrivateRoot>(VEXA_ROOT);
    const sim::PrivateRoot& root = *roots_[which];
    root.writePluginSettings(database_, sim::SqlMode::WriteBehind);
    // The [SQL] section comes last: the line belongs to it.
    std::ofstream(root.path() / "EXE/flhook_plugins/VEXA/config.cfg", std::ios::app)
        << "SQLServerIdentity = " << kIdentities[which] << "\n";
    servers_[which] = std::make_unique<RunningSim>(root.path(), root.path() / "output.txt");
    // Started when it answers its first command.
    play(which, "");
  }
}

void TwoServers::TearDown() {
  for (Server which : {serverA, serverB}) {
    // Null when SetUp stopped before starting this server.
    if (!servers_[which]) continue;
    EXPECT_EQ(servers_[which]->quit(), 0) << kIdentities[which] << ":\n" << servers_[which]->output();
    servers_[which].reset();
  }
  // Dropped only after both servers have ended, since they write to it until then. The schema name
  // stays empty if none was created.
  if (!database_.schema.empty()) sim::runSql(database_, "DROP DATABASE `" + database_.schema + "`");
}

std::string TwoServers::play(Server server, const std::string& lines) const {
  return servers_[server]->play(lines);
}

// Selecting needs the character that the line before creates. For client 1 and "Alice" the last
// two lines are "create 1 Alice PLAYER_PVE" and "select 1 Alice".
std::string TwoServers::enter(Server server, int client, const std::string& account,
                              const std::string& name) const {
  const std::string id = std::to_string(client);
  return play(server, "login " + id + " " + account + "\ncreate " + id + " " + name + " PLAYER_PVE\nselect " +
                          id + " " + name + "\n");
}

std::vector<std::string> TwoServers::sql(const std::string& statement) const {
  return sim::runSql(database_, statement);
}

std::vector<std::string> chatOf(const std::string& output, int client) {
  // The closing bracket keeps client 1 from matching the lines of client 12.
  return linesTagged(output, "[chat " + std::to_string(client) + "] ");
}

std::vector<std::string> consoleOf(const std::string& output) {
  return linesTagged(output, "[console] ");
}
