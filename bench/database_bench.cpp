// Database: every store operation, and three commands that chain them, against
// its floor, measured in a steady loop interleaved with the operation's runs
// on an open connection of its own to the same private MariaDB (the
// environment's VEXA_DB_*, as scripts/db.sh writes it): a read against a
// SELECT 1 round trip, a write against one committed update of one row (the
// commit waits for the server's log, as every write's must). Each operation
// runs in both modes: one connection per operation (the default) and the kept
// connection (SQLKeepConnection).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ledger.h"
#include "common/player.h"
#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/connection.h"
#include "db/ledger_store.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/game_data.h"
#include "missions/mission_state.h"
#include "missions/trade_progress.h"
#include "output/transcript.h"
#include "program/database.h"
#include "progression/kill_rewards.h"
#include "progression/skills.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

constexpr uint kClient = 1;
constexpr uint32_t kTaxedSystem = 4242;

struct Operation {
  std::string name;
  int statements;                // statements it runs; 0 for a command that chains operations
  std::function<void(int)> run;  // one run; the argument counts the runs
  bool write = false;            // it changes rows: its floor is a committed update, not SELECT 1
};

std::string charfile;      // the player's character
uint npcShip = 0;          // an NPC ship the player keeps destroying
sim::DbSettings database;  // the fresh schema the operations run on

// The plugin as freshly loaded (the catalogue kept), its settings pointing at
// the schema, in the given connection mode.
void usePlugin(bool kept) {
  resetPluginKeepingGameData();
  SQLServerIP = database.host;
  SQLServerPort = database.port;
  SQLServerUser = database.user;
  SQLServerPass = database.password;
  SQLServerDatabase = database.schema;
  databaseReady = true;
  SQLKeepConnection = kept;
}

// A fresh schema, a small universe with one player in space next to an NPC,
// and the rows the operations read.
bool setUpDatabase() {
  sim::DbSettings server;
  if (!sim::dbSettingsFromEnvironment(server)) {
    std::fprintf(stderr, "no database: source the env.sh that scripts/db.sh start writes\n");
    return false;
  }
  static testing_support::FixtureTree tree;
  loadGameData();
  database = sim::createFreshDatabase(server, VEXA_SOURCE_DIR "/db/schema.sql",
                                      VEXA_SOURCE_DIR "/db/seed_skills.sql");
  usePlugin(false);

  sim::login(kClient, "acct");
  sim::createCharacter(kClient, L"Alpha", "PLAYER_PVE");
  sim::selectCharacter(kClient, L"Alpha");
  sim::launch(kClient);
  charfile = activeCharacterFile(kClient);
  const sim::ClientState& client = *sim::client(kClient);
  npcShip = sim::placeNpc(client.systemID, {0, 0, 0}, "li_p_grp");

  ensureAccount("acct");
  syncCharacters("acct", {"Alpha", "Beta"}, {charfile, "beta01"});
  addBounty("beta01", "Beta", 5000);
  addXp(charfile, 1000000);
  SkillLevels levels;
  levels.charfile = charfile;
  levels.pvekillreward = 1;
  saveSkills(levels);
  sim::runSql(database, "INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (" +
                            std::to_string(kTaxedSystem) + ", 'Taxed', '250')");
  sim::runSql(database, "CREATE TABLE bench_write (id INT PRIMARY KEY, n INT NOT NULL)");
  sim::runSql(database, "INSERT INTO bench_write VALUES (1, 0)");
  sim::transcript().clear();
  if (!sim::transcript().consoleText().empty() || getXp(charfile) != 1000000) {
    std::fprintf(stderr, "the database was not prepared: %s\n", sim::transcript().consoleText().c_str());
    return false;
  }
  return true;
}

std::vector<Operation> operations() {
  const std::string me = charfile;
  return {
      {"testDbConnection", 1, [](int) { testDbConnection(); }},
      {"ensureAccount", 1, [](int) { ensureAccount("acct"); }, true},
      {"getDiscordAccount", 1, [](int) { getDiscordAccount("acct"); }},
      {"savePin", 1, [](int i) { savePin("acct", std::to_string(1000 + i % 9000)); }, true},
      {"syncCharacters", 5,
       [me](int) {
         syncCharacters("acct", {"Alpha", "Beta"}, {me, "beta01"});
       },
       true},
      {"updateCharacterCredits", 2,
       [](int i) {
         updateCharacterCredits({{"Alpha", 2000 + i % 7}, {"Beta", 3000 + i % 5}});
       },
       true},
      {"rebuildCharacterIndex", 2, [](int) { rebuildCharacterIndex(); }, true},
      {"addPveKill", 1, [me](int) { addPveKill(me); }, true},
      {"addPvpKill", 1, [me](int) { addPvpKill(me); }, true},
      {"addPvpDeath", 1, [me](int) { addPvpDeath(me); }, true},
      {"addPveDeath", 1, [me](int) { addPveDeath(me); }, true},
      {"addXp", 1, [me](int) { addXp(me, 10); }, true},
      {"subtractXp", 1, [me](int) { subtractXp(me, 10); }, true},
      {"getXp", 1, [me](int) { benchmark::DoNotOptimize(getXp(me)); }},
      {"getSkillTree", 1, [me](int) { benchmark::DoNotOptimize(getSkillTree(me)); }},
      {"getSkills", 1, [me](int) { benchmark::DoNotOptimize(getSkills(me)); }},
      {"saveSkills", 1,
       [me](int i) {
         SkillLevels levels;
         levels.charfile = me;
         levels.pvekillreward = 1;
         levels.tradecreditsboost = i % 2;  // a changed row: the update finds it
         saveSkills(levels);
       },
       true},
      {"getSkillSettings", 1, [](int) { benchmark::DoNotOptimize(getSkillSettings("pvekillreward")); }},
      {"registerSystems", 1, [](int) { registerSystems(); }, true},
      {"getSystemTax", 1, [](int) { benchmark::DoNotOptimize(getSystemTax(kTaxedSystem)); }},
      {"hasBounty", 1, [](int) { benchmark::DoNotOptimize(hasBounty("beta01")); }},
      {"getBountyCredits", 1, [](int) { benchmark::DoNotOptimize(getBountyCredits("beta01")); }},
      {"addBounty", 1, [](int) { addBounty("beta01", "Beta", 1); }, true},
      {"listBounties", 1, [](int) { benchmark::DoNotOptimize(listBounties()); }},
      {"deleteBounty", 1, [](int) { deleteBounty("gamma01"); }, true},
      {"addLedgerLine", 1, [me](int) { addLedgerLine(me, "Alpha", "xp grant", 0, 10, "npc kill"); }, true},
      // The commands: getSkills, getXp and the four skill costs.
      {"command: skill list", 0, [](int) { skillCommand(kClient, L""); }},
      // addPveKill, getSkills, addXp, getXp.
      {"command: NPC kill", 0,
       [](int) {
         DamageList blow;
         blow.cause = DC_GUN;
         blow.inflictorID = sim::client(kClient)->shipID;
         handleShipDestroyed(&blow, static_cast<CShip*>(sim::ship(npcShip)->object->game.get()), 1);
       },
       true},
      // The same with the ledger on: two ledger lines more.
      {"command: NPC kill, ledger on", 0,
       [](int) {
         ledgerEnabled = true;
         DamageList blow;
         blow.cause = DC_GUN;
         blow.inflictorID = sim::client(kClient)->shipID;
         handleShipDestroyed(&blow, static_cast<CShip*>(sim::ship(npcShip)->object->game.get()), 1);
         ledgerEnabled = false;
       },
       true},
      // getSkills, addXp, getXp.
      {"command: trade completion", 0,
       [me](int) {
         TradeMission& mission = missionsFor(me).activeTrade;
         mission.good.nickname = "commodity_gold";
         mission.reward = 100000;
         mission.amount = 50;
         completeTradeMission(kClient);
       },
       true},
  };
}

// The floor of an operation on an open connection of its own: a SELECT 1
// round trip for a read, one committed update of one row for a write.
class Floor {
 public:
  explicit Floor(bool write)
      : write_(write), connection_(openOwnConnection()), statement_(connection_->createStatement()) {}
  void run() {
    if (write_) {
      benchmark::DoNotOptimize(statement_->executeUpdate("UPDATE bench_write SET n = n + 1 WHERE id = 1"));
      return;
    }
    DbResult rows(statement_->executeQuery("SELECT 1"));
    rows->next();
    benchmark::DoNotOptimize(rows->getInt(1));
  }

 private:
  bool write_;
  std::unique_ptr<sql::Connection> connection_;
  DbPlainStatement statement_;
};

using Clock = std::chrono::steady_clock;

// Operation runs between two steady loops of the floor.
constexpr int kRunsPerLoop = 8;

// Times the operation and, interleaved with its runs, a steady loop of its
// floor (after every kRunsPerLoop runs, as many floor runs back to back), so
// that the ratio of the two (the counter floor_ratio) compares them in the
// same run. The first floor run after the operation's runs is not counted:
// their aftermath on the server slows it down.
void TimeOperation(benchmark::State& state, const Operation& operation, bool kept) {
  Floor floor(operation.write);
  usePlugin(kept);
  operation.run(0);  // opens the kept connection; the first run of a statement warms the server
  int runs = 0, floorRuns = 0;
  Clock::duration operationTime{}, floorTime{};
  auto floorLoop = [&] {
    floor.run();
    const Clock::time_point loopStart = Clock::now();
    for (int i = 0; i < kRunsPerLoop; ++i) floor.run();
    floorTime += Clock::now() - loopStart;
    floorRuns += kRunsPerLoop;
  };
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    operation.run(++runs);
    const Clock::time_point ran = Clock::now();
    operationTime += ran - start;
    state.SetIterationTime(std::chrono::duration<double>(ran - start).count());
    if (runs % kRunsPerLoop == 0) floorLoop();
    if (runs % 256 == 0) sim::transcript().clear();  // the replies and console lines pile up otherwise
  }
  if (floorRuns == 0) floorLoop();  // too short a run for one loop: one loop after it
  const std::string console = sim::transcript().consoleText();
  sim::transcript().clear();
  usePlugin(false);
  if (console.find("SQLException") != std::string::npos) state.SkipWithError(console.c_str());
  const double operationSeconds =
      std::chrono::duration<double>(operationTime).count() / (runs > 0 ? runs : 1);
  const double floorSeconds = std::chrono::duration<double>(floorTime).count() / floorRuns;
  state.counters["statements"] = operation.statements;
  state.counters["write"] = operation.write ? 1 : 0;
  state.counters["floor_ratio"] = operationSeconds / floorSeconds;
  state.counters["floor_seconds"] = floorSeconds;
}

// The floors in loops of their own.
void SelectOne(benchmark::State& state) {
  Floor floor(false);
  for (auto _ : state) floor.run();
}

// What a write costs the server alone: one plain update of one row on an open
// connection, committed (autocommit) as every store write is.
void UpdateOneRow(benchmark::State& state) {
  Floor floor(true);
  for (auto _ : state) floor.run();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!setUpDatabase()) return 1;
  benchmark::RegisterBenchmark("Database/SELECT 1/open connection", SelectOne)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Database/UPDATE one row/open connection", UpdateOneRow)
      ->Unit(benchmark::kMicrosecond);
  static const std::vector<Operation> all = operations();
  for (const Operation& operation : all) {
    for (bool kept : {false, true}) {
      const std::string name = "Database/" + operation.name + (kept ? "/kept" : "/per operation");
      benchmark::RegisterBenchmark(name.c_str(), TimeOperation, operation, kept)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
