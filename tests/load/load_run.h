// A long run of many players against the real database: random commands,
// launcher requests, trades, kills and movements, valid and invalid, over
// simulated hours, and cheaters playing the economy's exploits, with the
// driver keeping its own books (bounty money, cash changes and what explains
// them, XP and skill levels, trade units brought in, who a PvE completion
// may pay, buoy taxes, launcher answers and the items of messages 77 and
// 119, the NPC registry after every prune, kills and deaths) for the checks
// at the end. The plugin is registered in-process on the simulated host,
// which must be started (game world loaded, settings read) before the run.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bounty_ledger.h"
#include "buoy_book.h"
#include "common/guards.h"
#include "exploits.h"
#include "kill_book.h"
#include "launcher_check.h"
#include "launcher_items.h"
#include "money_book.h"
#include "platform/game.h"
#include "platform/host.h"
#include "program/database.h"
#include "pve_book.h"
#include "station_book.h"
#include "trade_book.h"
#include "xp_book.h"

// A launcher's buoy order: "4SET:Player_POS:x,y,z;<system>;".
inline constexpr const char* kBuoyOrderText = "4SET:Player_POS:";

class LoadRun;

struct LoadOptions {
  int players = 249;
  double hours = 1.0;         // simulated time
  int actionsPerMinute = 60;  // player actions per simulated minute, across all players
  unsigned seed = 1;
  unsigned faultEvery = 0;  // every N-th GetActiveCharacterName call throws into the plugin (0: never)
  bool guardsOn = true;     // the run's settings keep the tree's [Guards] section
  Guards judged;            // the guards the exploits are judged by: the tree's [Guards]
  // Every K-th COMMIT of the plugin reaches the database and loses its answer (0: none).
  int loseCommitAnswerEvery = 0;
  // Called before each of the timed actions with its number (from 0), after
  // the time before it has run (the crash run halts and crashes there).
  std::function<void(const LoadRun&, std::size_t)> beforeAction;
};

// The number of timed actions the options give (after the players came in).
inline std::size_t timedActions(const LoadOptions& options) {
  return static_cast<std::size_t>(options.hours * 60.0 * options.actionsPerMinute);
}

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
  std::size_t shipsSpawned = 0;                // ships the plugin created (its wave ships)
  std::size_t shipsUnlookedUp = 0;        // of them: archetype or loadout of an empty name, or no faction
  std::size_t standardErrorLines = 0;     // diagnostics of the plugin on the standard error stream
  std::size_t waypointLists = 0;          // lists stored by waypoint requests
  std::size_t waypointsOverCapacity = 0;  // lists longer than waypointCapacity() after a request
  std::size_t extraTimeoutLines = 0;      // time-out lines past a client's first within one expiry
  uint64_t journalPeakRecords = 0;        // the most records the write journal held after an action
  uint64_t journalPeakBytes = 0;          // and the most bytes
  std::size_t ownBlows = 0;               // players destroyed by their own blow (kills() counts them)
};

class LoadRun {
 public:
  LoadRun(const LoadOptions& options, const sim::DbSettings& database);

  // Brings every player in, plays the whole time, then lets the timers run
  // out (pending messages expire, a last prune).
  void run();

  std::size_t totalActions() const;
  const LoadTally& tally() const { return tally_; }
  const BountyLedger& ledger() const { return ledger_; }
  const LauncherTally& launcher() const { return launcher_; }
  const LoadOptions& options() const { return options_; }
  const MoneyBook& money() const { return money_; }
  const XpBook& xp() const { return xp_; }
  const TradeBook& trades() const { return trades_; }
  const PveBook& pve() const { return pve_; }
  const BuoyBook& buoys() const { return buoys_; }
  const StationBook& stations() const { return stations_; }
  const LauncherItems& items() const { return items_; }
  const KillBook& kills() const { return kills_; }
  // The books a run after a crash carries on from the run before it (crash_book.h).
  struct CarriedBooks {
    XpBook& xp;
    MoneyBook& money;
    BountyLedger& ledger;
    KillBook& kills;
    TradeBook& trades;
  };
  CarriedBooks carriedBooks() { return {xp_, money_, ledger_, kills_, trades_}; }
  // Each exploit's tries and successes, the books' findings included.
  ExploitTally exploits() const;

 private:
  struct Player {
    uint client = 0;
    std::string account;
    std::wstring name;
    bool made = false;     // the character exists
    bool forged = false;   // the name holds separators of launcher messages
    std::string file;      // the character file, once made
    uint namesClient = 0;  // the client whose host reference the name reads as ("id N"), or 0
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
  const char* cheat(Player& p);

  // The cheaters (cheats.cpp).
  const char* buyBackAtDestination(Player& p);
  const char* joinPveFromAfar(Player& p);
  const char* friendsKill(Player& p);
  const char* payoutAtLimit(Player& p);
  const char* buoyNamingOtherSystem(Player& p);
  const char* forgedNames(Player& p);
  const char* waypointFlood(Player& p);
  const char* inputCheat(Player& p);  // the three below in turn
  const char* stationFlood(Player& p);
  const char* refusedOrderFlood(Player& p);
  const char* unreadableWaypoints(Player& p);
  // Counts the time-out lines of launcher messages in a stretch of
  // `milliseconds` past the first for a client within one expiry.
  void judgeTimeoutLines(uint64_t milliseconds);
  const char* nameAsClient(Player& p);

  // Steps that keep the books.
  bool tradeGood(Player& p, std::string good, int count, bool atLimit = false);  // > 0 sells
  void killNpc(Player& p, uint npc);
  void killPlayer(Player& killer, Player& victim, DamageCause cause, bool cheat);
  bool playNow(Player& p);  // brings the player into the game; false when he is not in it
  void toSpace(Player& p);
  void toSystem(Player& p, uint systemID);
  void dockAt(Player& p, uint baseID, uint systemID, const std::string& nickname);
  const std::string& fileOf(Player& p);

  void sendLauncher(Player& p, const std::string& bytes, uint recipient);
  void checkRegistry();
  void setTaxes();
  void settle();  // collects the events of the last action and forgets them
  // Settles the plugin's store until its queue is written (a second at most,
  // for a worker that tries again after a lost answer).
  void settleUntilWritten();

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
  sim::DbSettings database_;
  uint64_t lastRemoval_ = 0;  // clock of the last NPC ship that vanished without being destroyed
  MoneyBook money_;
  XpBook xp_;
  TradeBook trades_;
  PveBook pve_;
  BuoyBook buoys_;
  StationBook stations_;
  LauncherItems items_;
  KillBook kills_;
  ExploitTally exploits_;
  unsigned inputCheats_ = 0;  // the input cheats played so far
  std::vector<uint> taxedSystems_, taxFreeSystems_;
  // Killer's and victim's files: when the rules in force last let a kill earn
  // XP, and when the plugin last paid XP for one.
  std::map<std::pair<std::string, std::string>, uint64_t> xpWindows_, paidWindows_;
};
