// A MariaDB server of a test's own, started with scripts/db.sh in a fresh
// folder, which the test can shut down and start again on the same port with
// the same data (an outage) while the plugin keeps its settings.
#pragma once

#include <filesystem>
#include <string>

#include "program/database.h"

class PrivateServer {
 public:
  // Starts the server; throws std::runtime_error when it does not come up.
  PrivateServer();
  // Stops the server and removes its folder.
  ~PrivateServer();
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // Where it listens and how to log in (the schema created by db.sh).
  const sim::DbSettings& settings() const { return settings_; }

  // Shuts the server down and waits until it is gone.
  void halt();
  // Starts it again where it was and waits until it answers.
  void resume();
  bool running() const { return running_; }

 private:
  void run(const std::string& command) const;
  // Stops whatever runs there and removes the folder.
  void removeAll() const;

  std::filesystem::path dir_;
  sim::DbSettings settings_;
  bool running_ = false;
};
