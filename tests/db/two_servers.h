// Two game servers on one database, as the README's "Several servers, one
// database" has them: two vexa-sim processes in write-behind mode, each on a
// copy of the sample tree of its own with a server identity of its own
// ("server-a", "server-b"), on one fresh schema of the private server
// (VEXA_DB_*). A case plays on either with vexa-sim's commands and reads the
// database as a tool outside the plugin would; at the end both are ended as
// an operator ends them, and each must end cleanly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program/database.h"
#include "program/private_root.h"
#include "running_sim.h"

class TwoServers : public ::testing::Test {
 public:
  enum Server { serverA, serverB };

 protected:
  // Makes the schema and the trees and starts both servers, A first.
  void SetUp() override;
  // Ends both servers: each exits with 0 (no plugin error was caught).
  void TearDown() override;

  // What the command lines printed on `server`, once done (RunningSim::play).
  std::string play(Server server, const std::string& lines) const;
  // The client logs in to `account` on `server`, creates the PLAYER_PVE
  // character `name` there (the same character file on every server) and
  // selects it: what that printed.
  std::string enter(Server server, int client, const std::string& account, const std::string& name) const;
  // SQL on the shared schema (sim::runSql).
  std::vector<std::string> sql(const std::string& statement) const;

 private:
  sim::DbSettings database_;
  std::unique_ptr<sim::PrivateRoot> roots_[2];
  std::unique_ptr<RunningSim> servers_[2];  // ended before their trees go
};

// The chat lines `output` shows for `client`, without their tag.
std::vector<std::string> chatOf(const std::string& output, int client);
// The console lines `output` shows, without their tag.
std::vector<std::string> consoleOf(const std::string& output);
