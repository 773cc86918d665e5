// A proxy between the plugin and a MariaDB server (support/forwarding_proxy.h)
// that counts the commands the clients send, read from the MySQL packets of
// every connection made through it: what the server is asked to do, as its
// own Com_* counters would count it, for this proxy's clients alone.
// Statements are the commands that run SQL (COM_QUERY and COM_STMT_EXECUTE);
// round trips are every command the server answers (those, and prepares,
// pings, ...). The log-in of a connection is counted as a connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "program/database.h"
#include "support/forwarding_proxy.h"

// What the clients of a CommandCountingProxy asked of the server.
struct CommandCounts {
  int connections = 0;
  int statements = 0;  // COM_QUERY and COM_STMT_EXECUTE
  int prepares = 0;    // COM_STMT_PREPARE
  int roundTrips = 0;  // every command the server answers
  // The text of each statement (a prepared one's as it was prepared), in the
  // order they came.
  std::vector<std::string> texts;
};

class CommandCountingProxy {
 public:
  // Forwards to the server of `server` (a loopback or numeric IPv4 host),
  // each chunk after `delay`. Throws std::runtime_error when it cannot listen.
  explicit CommandCountingProxy(const sim::DbSettings& server, std::chrono::microseconds delay = {});

  // The loopback port the clients connect to, as text.
  std::string port() const { return std::to_string(proxy_.port()); }

  // What was counted since the proxy started or was last reset.
  CommandCounts counts() const;
  void reset();

 private:
  class Filter;

  mutable std::mutex mutex_;
  CommandCounts counts_;
  testing_support::ForwardingProxy proxy_;  // last: its thread uses the members above
};

// The counts as lines for a failure message: the totals, then every text
// with how often it came, most frequent first.
std::string describeCounts(const CommandCounts& counts);
