// Start-up against the database: what the plugin's load of its settings asks
// of the database, and how long it holds the server thread, on the large tree
// (200 systems) with 249 characters in game, in each connection mode, with
// the database on loopback and behind a proxy that delays every chunk by
// 1 ms each way. A proxy counts the commands every connection sends (the
// worker's included): the counters statements (queries and executions of
// prepared statements), round_trips (every command the server answers) and
// connections, of the first start on a new database (first_statements: it
// registers every system) and of the reloads timed after it. The database is
// the environment's VEXA_DB_* (scripts/db.sh start writes them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/connection.h"
#include "db/write_behind.h"
#include "frame/hooks.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "large_tree.h"
#include "output/transcript.h"
#include "program/database.h"
#include "server/server.h"
#include "support/command_counting_proxy.h"

namespace {

namespace fs = std::filesystem;

constexpr uint kPlayers = 249;

// A connection mode as [SQL] selects it.
struct Mode {
  const char* name;
  bool keep;
  bool writeBehind;
};
constexpr Mode kModes[] = {
    {"per-operation", false, false},
    {"kept", true, false},
    {"write-behind", true, true},
};

sim::DbSettings server;  // the private server

// The plugin's settings file for a mode, the database at `port`.
void writeSettings(const Mode& mode, const sim::DbSettings& database, const std::string& port) {
  const fs::path folder = fs::current_path() / "flhook_plugins" / "VEXA";
  fs::create_directories(folder);
  std::ofstream out(folder / "config.cfg", std::ios::trunc | std::ios::binary);
  out << "[Config]\nEnabled = true\n\n[SQL]\nSQLServerIP = 127.0.0.1\nSQLServerPort = " << port
      << "\nSQLServerUser = " << database.user << "\nSQLServerPass = " << database.password
      << "\nSQLServerDatabase = " << database.schema
      << "\nSQLKeepConnection = " << (mode.keep ? "true" : "false")
      << "\nSQLWriteBehind = " << (mode.writeBehind ? "true" : "false") << "\n";
}

// The simulated server on the large tree with 249 characters in game; the
// plugin knows none of them (it is loaded by each case).
void setUpServer() {
  bench::loadLargeTree();
  sim::World& world = sim::world();
  for (uint client = 1; client <= kPlayers; ++client) {
    world.startBase = world.bases[(client - 1) % world.bases.size()].info->nickname;
    sim::login(client, "account" + std::to_string(client));
    const std::wstring name = L"Pilot" + std::to_wstring(client);
    sim::createCharacter(client, name, "PLAYER_PVE");
    sim::selectCharacter(client, name);
  }
  sim::transcript().clear();
}

// One load of the settings, as the host's start and a reload make it.
void load() {
  OnLoadSettings();
}

// What is left of a load once the server thread has it back: the worker's
// queued reads, then the console lines.
void settle() {
  settleWriteBehind();
  sim::transcript().clear();
}

void StartupDatabase(benchmark::State& state, const Mode& mode, int latencyMs) {
  const sim::DbSettings database = sim::createFreshDatabase(server, VEXA_SOURCE_DIR "/db/schema.sql",
                                                            VEXA_SOURCE_DIR "/db/seed_skills.sql");
  CommandCountingProxy proxy(database, std::chrono::milliseconds(latencyMs));
  resetPluginKeepingGameData();
  writeSettings(mode, database, proxy.port());
  const unsigned errorsBefore = reportedSqlErrors();
  load();
  settle();
  const CommandCounts first = proxy.counts();
  CommandCounts last = first;
  for (auto _ : state) {
    proxy.reset();
    load();
    state.PauseTiming();
    settle();
    last = proxy.counts();
    state.ResumeTiming();
  }
  const bool clean = pluginEnabled && reportedSqlErrors() == errorsBefore;
  stopWriteBehind();
  resetPluginKeepingGameData();
  sim::runSql(database, "DROP DATABASE `" + database.schema + "`");
  if (!clean) state.SkipWithError("the plugin did not start cleanly");
  state.counters["first_statements"] = first.statements;
  state.counters["statements"] = last.statements;
  state.counters["round_trips"] = last.roundTrips;
  state.counters["connections"] = last.connections;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!sim::dbSettingsFromEnvironment(server)) {
    std::fprintf(stderr, "no database: source the env.sh that scripts/db.sh start writes\n");
    return 1;
  }
  setUpServer();
  for (int latency : {0, 1})
    for (const Mode& mode : kModes) {
      const std::string name =
          std::string("StartupDatabase/") + mode.name + "/+" + std::to_string(latency) + " ms";
      benchmark::RegisterBenchmark(name.c_str(), StartupDatabase, mode, latency)
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
