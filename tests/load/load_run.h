// A long run of many players against the real database: random commands,
// launcher requests, trades, kills and movements, valid and invalid, over
// simulated hours, with the driver keeping its own books (bounty money,
// launcher answers, the NPC registry after every prune) for the checks at the
// end. The plugin is registered in-process on the simulated host, which must
// be started (game world loaded, settings read) before the run.
#pragma once

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bounty_ledger.h"
#include "launcher_check.h"
#include "platform/host.h"

struct LoadOptions {
  int players = 249;
  double hours = 1.0;         // simulated time
  int actionsPerMinute = 60;  // player actions per simulated minute, across all players
  unsigned seed = 1;
  unsigned faultEvery = 0;  // every N-th GetActiveCharacterName call throws into the plugin (0: never)
};

// What the run did and found.
struct LoadTally {
  std::map<std::string, std::size_t> actions;  // by kind
  std::size_t refused = 0;                     // actions the server refused (not possible in that state)
  std::size_t unexpectedErrors = 0;            // errors of the plugin caught at its callback boundary
  std::string lastUnexpectedError;             // the console line of the last of them
  std::size_t refusedCalls = 0;                // calls of the plugin that the server refused ([error])
  std::size_t registryChecks = 0;              // times the NPC registry was compared with space
  std::size_t staleEntries = 0;                // entries for ships that were gone after a prune
  std::size_t missionsCompleted = 0;           // trade and PvE completions paid
  std::size_t standardErrorLines = 0;          // diagnostics of the plugin on the standard error stream
};

class LoadRun {
 public:
  explicit LoadRun(const LoadOptions& options);

  // Brings every player in, plays the whole time, then lets the timers run
  // out (pending messages expire, a last prune).
  void run();

  std::size_t totalActions() const;
  const LoadTally& tally() const { return tally_; }
  const BountyLedger& ledger() const { return ledger_; }
  const LauncherTally& launcher() const { return launcher_; }

 private:
  struct Player {
    uint client = 0;
    std::string account;
    std::wstring name;
    bool made = false;  // the character exists
  };

  void act(Player& p);
  void advance(uint64_t milliseconds);
  const char* arrive(Player& p);
  const char* session(Player& p);
  const char* command(Player& p);
  const char* launcher(Player& p);
  const char* trade(Player& p);
  const char* move(Player& p);
  const char* kill(Player& p);

  void sendLauncher(Player& p, const std::string& bytes, uint recipient);
  void checkRegistry();
  void settle();  // collects the events of the last action and forgets them

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return pick(100) < percent; }
  std::string number(int low, int high) {
    return std::to_string(std::uniform_int_distribution<int>(low, high)(random_));
  }
  Player* otherInSpace(const Player& p);

  LoadOptions options_;
  std::mt19937 random_;
  std::vector<Player> players_;
  LoadTally tally_;
  BountyLedger ledger_;
  LauncherTally launcher_;
  uint64_t lastRemoval_ = 0;  // clock of the last NPC ship that vanished without being destroyed
};
