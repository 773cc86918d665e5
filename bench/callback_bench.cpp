// Callbacks: how long each plugin callback holds the server thread, on a full
// server (249 players on the large tree) against the real database, in each
// connection mode (one connection per operation, the kept connection, the
// write-behind queue) and at two latencies: the database on loopback, and
// behind a proxy that delays every chunk by 1 ms each way, as a database on
// another machine answers.
//
//   vexa-callback-bench [--samples N] [--row-seconds S] [--gap-ms G] [--rounds R] [--warm-up W]
//                       [--only TEXT] [--show yes] [--journal no]
//
// Each row collects N samples (default 1,000) in each mode at each latency, or
// what S seconds allow there (default 6) when the callback is slower; each
// sample is one call of the callback's handler, timed alone, and the samples
// of a row come G ms apart (default 4: one event every 4 ms, as 249 players
// make them), measured from the start of one to the start of the next. What a
// sample needs first (a fresh board, an active mission, a due timer) is
// prepared outside the timed call, in the gap. In write-behind mode the queue
// is never emptied before a sample: the worker runs on while the samples come,
// and the queue grows when the callbacks write faster than it stores; it is
// emptied only between rows, so that one row's writes do not fall on the next.
// The samples are taken in R rounds (default 5): each round reloads each mode
// at each latency in turn, in an order that turns with the round, and takes
// its share of every row's samples there after W samples of warm-up
// (default 10) that are not counted. --only keeps the rows whose callback
// name contains TEXT; --show yes prints on the standard error stream what the
// first sample of each row did (its replies, launcher messages and console
// lines), to check that every row takes the path it is named for; --journal
// no runs write-behind without its journal, to show what the journal costs.
// Of google benchmark's flags, which the other benchmarks take,
// --benchmark_min_time=S makes a check run (one sample a row, one round, no
// warm-up) and the others are ignored.
//
// Prints one line per callback and mode:
//   callback<TAB>mode<TAB>latency_ms<TAB>p50_us<TAB>p99_us<TAB>highest_us<TAB>samples<TAB>queue<TAB>budget
// where p99 is "-" for a row of fewer than 100 samples (its highest sample is
// no 99th percentile), queue the most operations the write-behind queue held
// before a sample of the row, and budget "exempt" for the rows the 100 µs
// budget does not cover (start-up, reload and character selection load what
// play needs) and "-" otherwise. Then, in the same form, character selection
// in write-behind mode with the queue topped up to 1,000 writes before each
// sample (the statements of a start-up are vexa-startup-database-bench's).
// Then the worker's throughput, with group commit (XP gains alone, and a
// kill counter and an XP gain per NPC kill) and with one transaction per
// write, side by side at each latency (two rounds):
//   worker<TAB>how<TAB>latency_ms<TAB>writes/s<TAB>commits
// Lines beginning with "#" are comments. The database is the environment's
// VEXA_DB_* (scripts/db.sh start writes them).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "channel/client_channel.h"
#include "channel/layout.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "db/write_journal.h"
#include "db/write_worker.h"
#include "frame/hooks.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "frame/startup.h"
#include "frame/timers.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "host/plugin_host.h"
#include "large_tree.h"
#include "missions/mission_commands.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "output/transcript.h"
#include "program/database.h"
#include "server/server.h"
#include "support/forwarding_proxy.h"
#include "util/console.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint kPlayers = 249;
constexpr uint kGroupedPlayers = 100;  // clients 1..100 fly in groups of four with waypoints
constexpr uint kGroupSize = 4;
constexpr uint kFirstHunter = 101;  // clients 101..200 fly alone, each next to an NPC ship
constexpr uint kLastHunter = 200;
constexpr uint kFirstDocked = 201;  // clients 201..249 stay docked at their base

struct Options {
  std::size_t samples = 1000;  // per row, mode and latency
  double rowSeconds = 6.0;     // per row, mode and latency, over all rounds
  double gapMs = 4.0;          // from the start of one sample to the start of the next
  std::size_t rounds = 5;
  std::size_t warmUp = 10;          // per row and round, not counted
  std::size_t queuedWrites = 1000;  // before each sample of selection behind the queue
  std::string only;
  bool show = false;  // print what the first sample of each row did
};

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

// One row: the callback's handler, timed, and what each sample needs first.
struct Callback {
  std::string name;
  bool exempt = false;
  std::size_t sampleLimit = 0;               // 0: the --samples count
  std::function<void(std::size_t)> prepare;  // before sample i, not timed; may be empty
  std::function<void(std::size_t)> run;      // sample i, timed
};

struct Server {
  sim::DbSettings database;
  std::vector<uint> hunters;  // 101..200
  std::vector<uint> docked;   // 201..249
  std::vector<uint> everyone;
  std::vector<uint> npcNextTo;            // by hunter index: the NPC ship beside him
  std::vector<TradeMission> deliverable;  // by docked index: a trade mission to complete at his base
};
Server server;

std::wstring pilotName(uint client) {
  return L"Pilot" + std::to_wstring(client);
}

uint shipOf(uint client) {
  return sim::client(client)->shipID;
}

CShip* gameShip(uint shipID) {
  return static_cast<CShip*>(sim::ship(shipID)->object->game.get());
}

// The plugin's settings file for a mode, the database at `port`.
// False with --journal no: write-behind keeps no journal, to show what it costs.
bool withJournal = true;

void writeSettings(const Mode& mode, const std::string& host, const std::string& port) {
  const fs::path folder = fs::current_path() / "flhook_plugins" / "VEXA";
  fs::create_directories(folder);
  std::ofstream out(folder / "config.cfg", std::ios::trunc | std::ios::binary);
  out << "[Config]\nEnabled = true\n\n[SQL]\n"
      << "SQLServerIP = " << host << "\nSQLServerPort = " << port
      << "\nSQLServerUser = " << server.database.user << "\nSQLServerPass = " << server.database.password
      << "\nSQLServerDatabase = " << server.database.schema
      << "\nSQLKeepConnection = " << (mode.keep ? "true" : "false")
      << "\nSQLWriteBehind = " << (mode.writeBehind ? "true" : "false") << "\n"
      << (withJournal ? "" : "SQLJournal =\n");
}

// A launcher message from the client on `channel`, as the host hands it on.
void submit(uint client, const std::string& bytes, uint channel = launcherChannel) {
  OnSubmitChat(client, static_cast<unsigned long>(bytes.size()), bytes.data(), channel, 0);
}

std::string request(char kind, const std::string& text) {
  return std::string(1, kind) + text;
}

// The server as the host starts it, then 249 players: 100 in groups with
// waypoints, 100 alone beside an NPC ship, each targeting the next, and 49
// docked. Every character has XP and cash for what the rows buy.
void setUpServer(const sim::DbSettings& serverSettings) {
  bench::enterLargeTree();
  server.database = sim::createFreshDatabase(serverSettings, VEXA_SOURCE_DIR "/db/schema.sql",
                                             VEXA_SOURCE_DIR "/db/seed_skills.sql");
  writeSettings(kModes[1], server.database.host, server.database.port);
  sim::reset();
  resetPlugin();
  sim::loadGameWorld();
  startUp(kProcessAttach);
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA.dll");
  sim::startServer();
  if (!pluginEnabled) throw std::runtime_error("the plugin did not start enabled");

  sim::World& world = sim::world();
  for (uint client = 1; client <= kPlayers; ++client) {
    world.startBase = world.bases[(client - 1) % world.systems.size()].info->nickname;
    sim::login(client, "account" + std::to_string(client));
    sim::createCharacter(client, pilotName(client), "PLAYER_PVE");
    sim::selectCharacter(client, pilotName(client));
    sim::setCash(client, 100000000);
    addXp(activeCharacterFile(client), 1000000000);
    server.everyone.push_back(client);
    if (client < kFirstDocked) sim::launch(client);
  }
  for (uint first = 1; first <= kGroupedPlayers; first += kGroupSize) {
    std::vector<uint> members;
    for (uint client = first; client < first + kGroupSize; ++client) members.push_back(client);
    sim::formGroup(members);
  }
  for (uint client = 1; client <= kGroupedPlayers; ++client) {
    const float x = static_cast<float>(client) * 100.0f;
    const uint system = sim::client(client)->systemID;
    setClientWaypoints(client, {{{x, 0, 2500.0f}, system}, {{x, 0, -2500.0f}, system}}, pilotName(client));
  }
  for (uint client = kFirstHunter; client <= kLastHunter; ++client) {
    server.hunters.push_back(client);
    const sim::ShipState& ship = *sim::ship(shipOf(client));
    const Vector beside{ship.position.x + 500.0f, ship.position.y, ship.position.z};
    server.npcNextTo.push_back(sim::placeNpc(ship.systemID, beside, "gen_f01_grp"));
  }
  for (uint client = kFirstHunter; client < kLastHunter; ++client) sim::setTarget(client, shipOf(client + 1));
  sim::setTarget(kLastHunter, shipOf(kFirstHunter));
  for (uint client = kFirstDocked; client <= kPlayers; ++client) {
    server.docked.push_back(client);
    const uint base = sim::client(client)->baseID;
    const std::vector<TradeMission>& board = missionsFor(activeCharacterFile(client)).tradeOffers[base];
    if (board.empty())
      throw std::runtime_error("no trade offers at the base of client " + std::to_string(client));
    TradeMission mission = board.front();
    mission.destinationBaseId = base;
    mission.destinationSystemId = sim::client(client)->systemID;
    mission.amount = 1;
    mission.delivered = 0;
    server.deliverable.push_back(mission);
  }
  sim::runDeferred();
  const std::string console = sim::transcript().consoleText();
  sim::transcript().clear();
  if (reportedSqlErrors() != 0) throw std::runtime_error("database errors while setting up:\n" + console);
  std::fprintf(stderr, "callbacks: %zu ships, %zu clients docked, database %s\n", sim::world().ships.size(),
               server.docked.size(), server.database.schema.c_str());
}

// Sample i's client of a list, so that consecutive samples spread over it.
uint pick(const std::vector<uint>& clients, std::size_t i) {
  return clients[i % clients.size()];
}

// Counts every player kill of the run, so that no killer-victim pair repeats
// (a repeated pair within the XP cooldown would take a shorter path).
std::size_t playerKills = 0;

std::vector<Callback> callbacks() {
  std::vector<Callback> rows;
  // Exempt: what loads before play.
  rows.push_back({"start-up", true, 5, [](std::size_t) { resetGameData(); },
                  [](std::size_t) {
                    loadGameData();
                    OnLoadSettings();
                  }});
  rows.push_back({"reload", true, 20, {}, [](std::size_t) { OnLoadSettings(); }});
  rows.push_back({"character selection", true, 0, {}, [](std::size_t i) {
                    const uint client = pick(server.everyone, i);
                    CHARACTER_ID character{};
                    const std::string file = activeCharacterFile(client);
                    std::strncpy(character.szCharFilename, file.c_str(), sizeof character.szCharFilename - 1);
                    OnCharacterSelect(character, client);
                    OnCharacterSelectAfter(character, client);
                  }});
  rows.push_back(
      {"log-in", false, 0, {}, [](std::size_t i) { OnLoginAfter(SLoginInfo{}, pick(server.everyone, i)); }});
  // Docking: the first at a base draws its boards, a later one finds them.
  rows.push_back({"first dock", false, 0,
                  [](std::size_t i) {
                    const uint client = pick(server.docked, i);
                    CharacterMissions& missions = missionsFor(activeCharacterFile(client));
                    missions.tradeOffers.erase(sim::client(client)->baseID);
                    missions.pveOffers.erase(sim::client(client)->baseID);
                  },
                  [](std::size_t i) {
                    const uint client = pick(server.docked, i);
                    OnBaseEnterAfter(sim::client(client)->baseID, client);
                  }});
  rows.push_back({"later dock", false, 0, {}, [](std::size_t i) {
                    const uint client = pick(server.docked, i);
                    OnBaseEnterAfter(sim::client(client)->baseID, client);
                  }});
  rows.push_back(
      {"/mission", false, 0, {}, [](std::size_t i) { OnUserCommand(pick(server.docked, i), L"/mission"); }});
  rows.push_back(
      {"/skill", false, 0, {}, [](std::size_t i) { OnUserCommand(pick(server.everyone, i), L"/skill"); }});
  rows.push_back(
      {"/char", false, 0, {}, [](std::size_t i) { OnUserCommand(pick(server.everyone, i), L"/char"); }});
  rows.push_back({"NPC kill", false, 0, {}, [](std::size_t i) {
                    const std::size_t h = i % server.hunters.size();
                    DamageList blow;
                    blow.cause = DC_GUN;
                    blow.inflictorID = shipOf(server.hunters[h]);
                    OnShipDestroyed(&blow, gameShip(server.npcNextTo[h]), 1);
                  }});
  rows.push_back({"player kill", false, 0, {}, [](std::size_t) {
                    const std::size_t n = server.hunters.size();
                    const std::size_t k = playerKills % n;
                    const std::size_t v = (k + 1 + (playerKills / n) % (n - 1)) % n;
                    ++playerKills;
                    DamageList blow;
                    blow.cause = DC_GUN;
                    blow.inflictorID = shipOf(server.hunters[k]);
                    OnShipDestroyed(&blow, gameShip(shipOf(server.hunters[v])), 1);
                  }});
  rows.push_back({"trade sale completing a mission", false, 0,
                  [](std::size_t i) {
                    const std::size_t d = i % server.docked.size();
                    missionsFor(activeCharacterFile(server.docked[d])).activeTrade = server.deliverable[d];
                  },
                  [](std::size_t i) {
                    const std::size_t d = i % server.docked.size();
                    const SGFGoodSellInfo sale{0, CreateID(server.deliverable[d].good.nickname.c_str()), 1};
                    OnGoodSell(sale, server.docked[d]);
                  }});
  // The launcher's requests, each as the chat callback receives it.
  auto launcher = [&rows](std::string name, const std::vector<uint>& clients, std::string bytes,
                          std::function<void(std::size_t)> prepare = {}) {
    rows.push_back({"launcher " + name, false, 0, std::move(prepare),
                    [list = &clients, bytes](std::size_t i) { submit(pick(*list, i), bytes); }});
  };
  launcher("V version", server.everyone, request('V', launcherVersion));
  launcher("c character sheet", server.everyone, request('c', ""));
  launcher("c LVLUP", server.everyone, request('c', "LVLUP:Trade Credits Boost"));
  launcher("6 NEWTARGET", server.hunters, request('6', "NEWTARGET"));
  launcher("6 SETBOUNTY", server.hunters, request('6', "SETBOUNTY:100"));
  rows.push_back({"launcher 4 GET:AREATAX", false, 0, {}, [](std::size_t i) {
                    const uint client = pick(server.hunters, i);
                    submit(client,
                           request('4', "GET:AREATAX:" + std::to_string(sim::client(client)->systemID)));
                  }});
  rows.push_back({"launcher 4 SET:Player_POS", false, 0, {}, [](std::size_t i) {
                    const uint client = pick(server.hunters, i);
                    const std::string at = std::to_string(100 * (i % 50)) + ",0,3000;";
                    submit(client, request('4', "SET:Player_POS:" + at +
                                                    std::to_string(sim::client(client)->systemID) + ";"));
                  }});
  launcher("M GET", server.docked, request('M', "GET"));
  launcher("M START", server.docked, request('M', "START:T1"),
           [](std::size_t i) { clearActiveMission(pick(server.docked, i)); });
  launcher("M CLEAR", server.docked, request('M', "CLEAR"),
           [](std::size_t i) { acceptMission(pick(server.docked, i), L"T1"); });
  rows.push_back({"launcher w waypoints", false, 0, {}, [](std::size_t i) {
                    const uint client = pick(server.hunters, i);
                    const std::string system = std::to_string(sim::client(client)->systemID);
                    submit(client, request('w', "100,0,200\n" + system + ";300,0,-400\n" + system + ";"));
                  }});
  launcher("x group waypoints", server.everyone, request('x', ""));
  launcher("z clear waypoints", server.hunters, request('z', ""));
  rows.push_back(
      {"launcher acknowledgement 53", false, 0,
       [](std::size_t i) { registerPendingMessage(pick(server.hunters, i), kPayloadAreaTaxError); },
       [](std::size_t i) {
         submit(pick(server.hunters, i), encodeAck(kPayloadAreaTaxError, ""), launcherAckChannel);
       }});
  // Each second, every member of a group with waypoints gets a debug line;
  // with ConsoleDebug = false none is made.
  rows.push_back({"once-a-second timers", false, 0,
                  [](std::size_t) {
                    setConsoleDebug(true);
                    resetTimers();
                  },
                  [](std::size_t) { OnUpdate(); }});
  rows.push_back({"once-a-second timers, ConsoleDebug = false", false, 0,
                  [](std::size_t) {
                    setConsoleDebug(false);
                    resetTimers();
                  },
                  [](std::size_t) { OnUpdate(); }});
  return rows;
}

// The median of `count` SELECT 1 round trips on an open connection of its
// own, where the current settings point: what the proxy adds shows here.
double roundTripMicros(int count) {
  const std::unique_ptr<sql::Connection> connection = openOwnConnection();
  DbPlainStatement statement(connection->createStatement());
  std::vector<double> micros;
  for (int i = 0; i < count; ++i) {
    const Clock::time_point start = Clock::now();
    DbResult rows(statement->executeQuery("SELECT 1"));
    rows->next();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  return micros[micros.size() / 2];
}

// The p-th percentile (0..100) of sorted samples: the smallest sample that
// at least p % of the samples do not exceed; nothing when there are too few
// samples for it to be any other than the highest (fewer than 100 for p99,
// fewer than 2 for the median).
std::optional<double> percentile(const std::vector<double>& sorted, double p) {
  const double n = static_cast<double>(sorted.size());
  if (sorted.empty() || (p < 100.0 && n * (100.0 - p) < 100.0)) return std::nullopt;
  const std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// A percentile for a line: its value, or "-" when there are too few samples.
std::string shown(std::optional<double> value) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *value);
  return text;
}

// What the rounds collected of one row in one mode at one latency.
struct Cell {
  std::vector<double> micros;
  std::size_t mostQueued = 0;  // operations in the write-behind queue before a sample
  unsigned errors = 0;
  std::string firstError;
};

// Waits until `when`, serving what the worker reported meanwhile as the
// server's tick would; the time of a gap between two samples.
void waitUntil(Clock::time_point when) {
  runWriteBehindResults();
  std::this_thread::sleep_until(when);
}

// Samples one row's share of a round in the current mode into `cell`: up to
// `count` samples within `seconds`, each `gap` after the start of the one
// before (at once when that one took longer), after `warmUp` samples that are
// not kept. The write-behind queue is left to run; it is emptied after the
// row, outside the samples.
void sampleRound(const Callback& row, const Mode& mode, int latency, std::size_t count, double seconds,
                 std::size_t warmUp, std::size_t& next, Cell& cell, const Options& options) {
  const unsigned errorsBefore = reportedSqlErrors();
  const Clock::duration gap =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(options.gapMs));
  std::size_t pluginErrors = 0;
  const Clock::time_point roundStart = Clock::now();
  Clock::time_point slot = roundStart;
  for (std::size_t taken = 0, tried = 0; taken < count; ++tried) {
    const bool counted = tried >= warmUp;
    if (counted && taken > 0 && std::chrono::duration<double>(Clock::now() - roundStart).count() > seconds)
      break;
    const std::size_t i = next++;
    if (row.prepare) row.prepare(i);
    sim::runDeferred();
    pluginErrors += sim::transcript().pluginErrors();  // of the preparation
    sim::transcript().reset();
    waitUntil(slot);
    if (counted) cell.mostQueued = std::max(cell.mostQueued, queuedStoreOperations());
    const Clock::time_point start = Clock::now();
    row.run(i);
    const Clock::time_point end = Clock::now();
    slot = std::max(start + gap, end);
    if (counted) {
      cell.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      ++taken;
    }
    sim::runDeferred();
    pluginErrors += sim::transcript().pluginErrors();
    if (cell.firstError.empty() && (reportedSqlErrors() != errorsBefore || pluginErrors != 0))
      cell.firstError = sim::transcript().consoleText();
    if (options.show && i == 0) {
      std::fprintf(stderr, "== %s (%s, %d ms), first sample:\n", row.name.c_str(), mode.name, latency);
      for (const std::string& line : sim::transcript().linesFrom(0))
        std::fprintf(stderr, "  %s\n", line.c_str());
    }
    sim::transcript().reset();
  }
  if (mode.writeBehind) settleWriteBehind();
  pluginErrors += sim::transcript().pluginErrors();
  sim::transcript().reset();
  cell.errors += reportedSqlErrors() - errorsBefore + static_cast<unsigned>(pluginErrors);
}

// One line of a row in one mode at one latency; false when a sample made a
// database error or the plugin caught an error (the line says how many).
bool printCell(const std::string& name, bool exempt, const Mode& mode, int latency, Cell& cell) {
  std::vector<double>& micros = cell.micros;
  std::sort(micros.begin(), micros.end());
  std::printf("%s\t%s\t%d\t%s\t%s\t%s\t%zu\t%zu\t%s%s\n", name.c_str(), mode.name, latency,
              shown(percentile(micros, 50)).c_str(), shown(percentile(micros, 99)).c_str(),
              shown(percentile(micros, 100)).c_str(), micros.size(), cell.mostQueued, exempt ? "exempt" : "-",
              cell.errors ? ("\terrors: " + std::to_string(cell.errors)).c_str() : "");
  std::fflush(stdout);
  if (cell.errors)
    std::fprintf(stderr, "%s (%s, %d ms): %s\n", name.c_str(), mode.name, latency, cell.firstError.c_str());
  return cell.errors == 0;
}

// The worker's throughput at the current settings: `count` XP gains queued at
// once and stored, with up to `batch` writes per transaction; one line. With
// `kills`, every other write is the kill counter of the gain after it, as an
// NPC kill makes them.
void measureWorker(const char* how, std::size_t batch, int latency, std::size_t count, bool kills = false) {
  WriteWorker worker(currentConnectionSettings(), count + 1, "callback bench", batch);
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < count; ++i) {
    std::string charfile = "bench" + std::to_string((kills ? i / 2 : i) % 50);
    if (kills && i % 2 == 0)
      worker.write({WriteKind::pveKill, {std::move(charfile)}, aboutCharacter("bench")});
    else
      worker.write({WriteKind::xpGain, {std::move(charfile), int32_t{1}}, aboutCharacter("bench")});
  }
  const bool stored = worker.settle();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("worker\t%s\t%d\t%.0f writes/s\t%zu writes in %zu commits%s\n", how, latency,
              static_cast<double>(count) / seconds, worker.writesCommitted(), worker.commits(),
              stored ? "" : "\tnot all stored");
  std::fflush(stdout);
}

// The worker's throughput as the server thread feeds it in write-behind
// mode: each write appended to a journal first (one write() each), the
// worker syncing the journal as it goes; one line.
void measureJournaledWorker(int latency, std::size_t count) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vexa-bench-journal-" + std::to_string(::getpid()) + ".bin");
  std::filesystem::remove(path);
  std::shared_ptr<WriteJournal> journal =
      WriteJournal::open(path.string(), std::chrono::milliseconds(200)).journal;
  if (!journal) throw std::runtime_error("cannot open " + path.string());
  WriteWorker worker(currentConnectionSettings(), count + 1, "callback bench", WriteWorker::kBatchLimit,
                     journal);
  // Above every mark an earlier round left, as the plugin numbers them.
  const uint64_t firstSequence =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < count; ++i) {
    WriteRecord record{
        WriteKind::xpGain, {"bench" + std::to_string(i % 50), int32_t{1}}, aboutCharacter("bench")};
    record.sequence = firstSequence + i;
    journal->append(record);
    worker.write(std::move(record));
  }
  const bool stored = worker.settle();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "worker\tbatched, with the journal\t%d\t%.0f writes/s\t%zu writes in %zu commits, journal %llu "
      "bytes%s\n",
      latency, static_cast<double>(count) / seconds, worker.writesCommitted(), worker.commits(),
      static_cast<unsigned long long>(journal->sizeBytes()), stored ? "" : "\tnot all stored");
  std::fflush(stdout);
  worker.stop(std::chrono::milliseconds(1000));
  std::filesystem::remove(path);
}

// How long a hunter waits in write-behind mode for a bounty's credits: from
// the kill to the claim's answer, with the server's tick run every 100 us;
// the median and the highest of `count` kills, one line.
void measureBountyPayoutDelay(int latency, std::size_t count) {
  std::vector<double> waits;
  const uint hunter = server.hunters[0];
  for (std::size_t i = 0; i < count; ++i) {
    const uint victim = server.hunters[1 + i % (server.hunters.size() - 1)];
    addBounty(activeCharacterFile(victim), "bench", 1000);
    settleWriteBehind();
    if (!hasBounty(activeCharacterFile(victim)).value_or(false))
      throw std::runtime_error("no bounty to claim");
    const int before = sim::activeCharacter(hunter)->cash;
    DamageList blow;
    blow.cause = DC_GUN;
    blow.inflictorID = shipOf(hunter);
    const Clock::time_point start = Clock::now();
    OnShipDestroyed(&blow, gameShip(shipOf(victim)), 1);
    while (sim::activeCharacter(hunter)->cash == before) {
      if (Clock::now() - start > std::chrono::seconds(5)) throw std::runtime_error("the bounty was not paid");
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      OnUpdate();
    }
    waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(waits.begin(), waits.end());
  std::printf("bounty payout\twrite-behind\t%d\t%.2f ms median\t%.2f ms highest of %zu kills\n", latency,
              *percentile(waits, 50), waits.back(), count);
  std::fflush(stdout);
}

// Character selection in write-behind mode with the queue topped up before
// each sample to `writes` XP gains of the hunters, none of the selected
// character: how long a read that memory cannot serve waits behind a queue
// of rows it does not read. Sampled as a row is, within `seconds`.
bool measureSelectionBehindQueue(int latency, std::size_t writes, double seconds, const Options& options) {
  const Callback row{"character selection behind " + std::to_string(writes) + " queued writes", true, 0,
                     [writes](std::size_t i) {
                       for (std::size_t queued = queuedStoreOperations(), n = 0; queued + n < writes; ++n)
                         addXp(activeCharacterFile(server.hunters[(i + n) % server.hunters.size()]), 1);
                     },
                     [](std::size_t i) {
                       const uint client = pick(server.docked, i);
                       CHARACTER_ID character{};
                       const std::string file = activeCharacterFile(client);
                       std::strncpy(character.szCharFilename, file.c_str(),
                                    sizeof character.szCharFilename - 1);
                       OnCharacterSelect(character, client);
                       OnCharacterSelectAfter(character, client);
                     }};
  Cell cell;
  std::size_t next = 0;
  sampleRound(row, kModes[2], latency, options.samples, seconds, std::min<std::size_t>(options.warmUp, 1),
              next, cell, options);
  return printCell(row.name, row.exempt, kModes[2], latency, cell);
}

// The voluntary and involuntary context switches of every thread of this
// process so far.
long contextSwitches() {
  long total = 0;
  for (const std::filesystem::directory_entry& task :
       std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string key;
    long value = 0;
    while (status >> key) {
      if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
        status >> value;
        total += value;
      }
    }
  }
  return total;
}

// What an idle server in write-behind mode costs the machine: the context
// switches of the process while nothing happens for `seconds`, the worker
// started and its queue empty.
void measureIdleWorker(double seconds) {
  addPveKill("bench-idle");
  settleWriteBehind();
  const long before = contextSwitches();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long after = contextSwitches();
  std::printf("# idle write-behind server: %ld context switches in %.0f s (%s)\n", after - before, seconds,
              writeBehindState() == WorkerState::running ? "worker running" : "no worker");
}

bool parse(int argc, char** argv, Options& options) {
  constexpr std::string_view kMinTime = "--benchmark_min_time=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kMinTime)) {  // the check run of scripts/test.sh
      options.samples = 1;
      options.rowSeconds = std::atof(argv[i] + kMinTime.size());
      options.rounds = 1;
      options.warmUp = 0;
      options.queuedWrites = 20;
      continue;
    }
    if (arg.starts_with("--benchmark_")) continue;
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--samples")
      options.samples = std::strtoul(value, nullptr, 10);
    else if (arg == "--row-seconds")
      options.rowSeconds = std::atof(value);
    else if (arg == "--gap-ms")
      options.gapMs = std::atof(value);
    else if (arg == "--rounds")
      options.rounds = std::strtoul(value, nullptr, 10);
    else if (arg == "--warm-up")
      options.warmUp = std::strtoul(value, nullptr, 10);
    else if (arg == "--only")
      options.only = value;
    else if (arg == "--show")
      options.show = std::string_view(value) == "yes";
    else if (arg == "--journal")
      withJournal = std::string_view(value) != "no";
    else
      return false;
  }
  return options.samples >= 1 && options.rounds >= 1 && options.gapMs >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: vexa-callback-bench [--samples N] [--row-seconds S] [--gap-ms G] [--rounds R] "
                 "[--warm-up W] [--only TEXT] [--show yes] [--journal no]\n");
    return 2;
  }
  sim::DbSettings database;
  if (!sim::dbSettingsFromEnvironment(database)) {
    std::fprintf(stderr, "no database: source the env.sh that scripts/db.sh start writes\n");
    return 2;
  }
  if (database.host == "localhost") database.host = "127.0.0.1";  // a TCP connection, as the proxy needs
  try {
    setUpServer(database);
    testing_support::ForwardingProxy proxy(database.host, static_cast<uint16_t>(std::stoi(database.port)),
                                           std::chrono::milliseconds(1));
    std::printf("# callback\tmode\tlatency_ms\tp50_us\tp99_us\thighest_us\tsamples\tqueue\tbudget\n");
    std::printf("# 249 players on the large tree; latency 1: every chunk delayed 1 ms each way by a proxy\n");
    std::printf(
        "# one sample every %.1f ms a row; write-behind: the queue left to run, emptied between rows\n",
        options.gapMs);
    std::printf("# %zu rounds, each mode and latency in turn, %zu samples of warm-up a row and round\n",
                options.rounds, options.warmUp);
    std::printf("# p99 '-': fewer than 100 samples; first dock: the system's random source\n");
    bool clean = true;
    std::vector<Callback> rows;
    for (Callback& row : callbacks())
      if (options.only.empty() || row.name.find(options.only) != std::string::npos)
        rows.push_back(std::move(row));
    auto portAt = [&](int latency) { return latency ? std::to_string(proxy.port()) : database.port; };
    // cells[latency][mode][row]; next[...]: each row's next sample number there.
    std::vector<Cell> cells[2][std::size(kModes)];
    std::vector<std::size_t> next[2][std::size(kModes)];
    for (auto& byMode : cells)
      for (std::vector<Cell>& byRow : byMode) byRow.resize(rows.size());
    for (auto& byMode : next)
      for (std::vector<std::size_t>& byRow : byMode) byRow.assign(rows.size(), 0);
    for (std::size_t round = 0; round < options.rounds; ++round) {
      for (std::size_t turn = 0; turn < 2 * std::size(kModes); ++turn) {
        const std::size_t slot = (turn + round) % (2 * std::size(kModes));
        const int latency = static_cast<int>(slot % 2);
        const std::size_t m = slot / 2;
        const Mode& mode = kModes[m];
        stopWriteBehind();
        writeSettings(mode, database.host, portAt(latency));
        OnLoadSettings();
        sim::transcript().clear();
        if (round == 0 && !mode.keep)
          std::printf("# latency %d: a SELECT 1 round trip takes %.0f us (median of 50)\n", latency,
                      roundTripMicros(50));
        for (std::size_t r = 0; r < rows.size(); ++r) {
          const Callback& row = rows[r];
          const std::size_t limit =
              row.sampleLimit ? std::min(row.sampleLimit, options.samples) : options.samples;
          const std::size_t share = (limit + options.rounds - 1) / options.rounds;
          const std::size_t count =
              std::min(share, limit - std::min(limit, cells[latency][m][r].micros.size()));
          if (count == 0) continue;
          sampleRound(row, mode, latency, count, options.rowSeconds / static_cast<double>(options.rounds),
                      row.sampleLimit ? std::min<std::size_t>(options.warmUp, 1) : options.warmUp,
                      next[latency][m][r], cells[latency][m][r], options);
        }
      }
    }
    for (int latency : {0, 1})
      for (std::size_t m = 0; m < std::size(kModes); ++m)
        for (std::size_t r = 0; r < rows.size(); ++r)
          clean = printCell(rows[r].name, rows[r].exempt, kModes[m], latency, cells[latency][m][r]) && clean;

    // A read behind a long queue of other rows.
    const double behindSeconds = options.samples == 1 ? options.rowSeconds : 20.0;
    for (int latency : {0, 1}) {
      stopWriteBehind();
      writeSettings(kModes[2], database.host, portAt(latency));
      OnLoadSettings();
      sim::transcript().clear();
      clean = measureSelectionBehindQueue(latency, options.queuedWrites, behindSeconds, options) && clean;
    }


    stopWriteBehind();
    writeSettings(kModes[2], database.host, database.port);
    OnLoadSettings();
    measureIdleWorker(options.samples == 1 ? 0.1 : 5);

    // The worker alone, side by side: writes per second with group commit and
    // with one transaction per write.
    std::printf("# worker\thow\tlatency_ms\tthroughput\tcommits\n");
    const std::size_t writes = options.samples == 1 ? 20 : 2000;
    for (int latency : {0, 1}) {
      stopWriteBehind();
      writeSettings(kModes[0], database.host, portAt(latency));
      OnLoadSettings();
      for (int round = 0; round < 2; ++round) {
        measureWorker("batched", WriteWorker::kBatchLimit, latency, writes);
        measureWorker("batched, kills and gains", WriteWorker::kBatchLimit, latency, writes, true);
        measureJournaledWorker(latency, writes);
        measureWorker("one per transaction", 1, latency, latency ? writes / 10 : writes);
      }
    }

    // The hunter's wait for a bounty in write-behind mode.
    std::printf("# bounty payout\tmode\tlatency_ms\tmedian\thighest\n");
    for (int latency : {0, 1}) {
      stopWriteBehind();
      writeSettings(kModes[2], database.host, portAt(latency));
      OnLoadSettings();
      measureBountyPayoutDelay(latency, options.samples == 1 ? 3 : 50);
    }
    stopWriteBehind();
    sim::runSql(server.database, "DROP DATABASE `" + server.database.schema + "`");
    return clean ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexa-callback-bench: %s\n", error.what());
    return 1;
  }
}
