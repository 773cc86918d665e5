// vexa-load: a long run of many players on the simulated server against the
// real database, with the invariants checked at the end.
//
//   vexa-load [--players N] [--hours H] [--actions-per-minute A] [--seed S] [--fault-every N]
//             [--guards on|off] [--sql-mode per-operation|kept|write-behind] [--root DIR]
//             [--lose-commit-answer-every K] [--keep-database CONFIG]
//             [--tree DIR [--crash-book FILE --db-folder DIR | --check-crash-book FILE]]
//
// --fault-every N makes every N-th call of the host's GetActiveCharacterName
// throw into the plugin, to show that the checks see errors the plugin caught.
// --guards off runs without the tree's [Guards] section: the checks of the
// guards are left out, and the summary tells how often each exploit got what
// those guards forbid. The ledger is always on ([Audit] Ledger = true).
// --sql-mode sets the plugin's connection mode as vexa-sim's option of that
// name does; a plugin that does not run in that mode fails the run.
// --lose-commit-answer-every K puts a proxy between the plugin and the
// database that closes the connection after every K-th COMMIT reached the
// server, before its answer comes back (the driver's own reads go straight).
//
// --tree plays on the prepared tree DIR itself (vexa-sim --prepare-root makes
// one) with the database its settings file names, and leaves both as they
// are at the end; --sql-mode then names the mode its settings select. The
// crash run plays on one: --crash-book (write-behind mode) halts the database
// of the private server in --db-folder (scripts/db.sh start DIR) and kills
// the process with SIGKILL later, at actions chosen from the seed
// (crash_run.h), the driver's books written to FILE just before;
// --check-crash-book FILE, after the server was resumed, starts the plugin
// on the same tree, lets it store what its write journal holds, checks the
// store against the book, and plays on with the books carried over.
//
// --keep-database keeps the fresh database at the end and writes CONFIG, a
// config.cfg whose [SQL] section names it (for vexa-report).
// Without --tree the database is a fresh schema on the server named by
// VEXA_DB_HOST, _PORT, _USER, _PASS and _NAME (scripts/db.sh start writes
// them), dropped at the end, on a copy of --root. Exits 0 when every
// invariant holds, 1 when one does not, 2 when the run cannot start.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "common/guards.h"
#include "crash_book.h"
#include "crash_run.h"
#include "db/settings.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "frame/startup.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "host/plugin_host.h"
#include "invariants.h"
#include "load_run.h"
#include "output/transcript.h"
#include "program/database.h"
#include "program/private_root.h"
#include "program/sql_mode.h"
#include "server/server.h"
#include "support/withholding_proxy.h"

namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: vexa-load [--players N] [--hours H] [--actions-per-minute A] [--seed S] [--fault-every N] "
    "[--guards on|off] [--sql-mode per-operation|kept|write-behind] [--root DIR] "
    "[--lose-commit-answer-every K] [--keep-database CONFIG] "
    "[--tree DIR [--crash-book FILE --db-folder DIR | --check-crash-book FILE]]\n";

// Where the run plays when it is given a prepared tree, and its crash.
struct TreeOptions {
  fs::path tree;          // empty: a copy of --root on a fresh database
  fs::path crashBook;     // the crash run's book, written before the crash
  fs::path dbFolder;      // the folder of the private server the crash run halts
  fs::path checkBook;     // the book a run after a crash checks and carries on
  fs::path keptDatabase;  // not empty: the fresh database is kept, this config.cfg names it
};

bool parse(int argc, char** argv, LoadOptions& options, sim::SqlMode& mode, fs::path& root,
           TreeOptions& tree) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--players")
      options.players = std::atoi(value);
    else if (arg == "--hours")
      options.hours = std::atof(value);
    else if (arg == "--actions-per-minute")
      options.actionsPerMinute = std::atoi(value);
    else if (arg == "--seed")
      options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
    else if (arg == "--fault-every")
      options.faultEvery = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
    else if (arg == "--root")
      root = value;
    else if (arg == "--tree")
      tree.tree = fs::absolute(value);
    else if (arg == "--crash-book")
      tree.crashBook = fs::absolute(value);
    else if (arg == "--db-folder")
      tree.dbFolder = fs::absolute(value);
    else if (arg == "--keep-database")
      tree.keptDatabase = value;
    else if (arg == "--check-crash-book")
      tree.checkBook = fs::absolute(value);
    else if (arg == "--guards" && (std::string(value) == "on" || std::string(value) == "off"))
      options.guardsOn = std::string(value) == "on";
    else if (arg == "--lose-commit-answer-every" && std::atoi(value) >= 1)
      options.loseCommitAnswerEvery = std::atoi(value);
    else if (arg == "--sql-mode" && sim::parseSqlMode(value))
      mode = *sim::parseSqlMode(value);
    else
      return false;
  }
  const bool crashes = !tree.crashBook.empty() || !tree.dbFolder.empty();
  if (crashes && (tree.crashBook.empty() || tree.dbFolder.empty() || mode != sim::SqlMode::WriteBehind))
    return false;
  if ((crashes || !tree.checkBook.empty()) && tree.tree.empty()) return false;
  if (crashes && !tree.checkBook.empty()) return false;
  if (options.loseCommitAnswerEvery > 0 && !tree.tree.empty()) return false;
  if (!tree.keptDatabase.empty() && !tree.tree.empty()) return false;
  return options.players >= 1 && options.hours >= 0 && options.actionsPerMinute >= 1;
}

// What the plugin draws comes from the seed: the system's random source, and
// the calendar, from which the start-up seeds rand(). The calendar starts
// within a year after the simulator's usual start, at a second of its own
// for each seed.
void replayFromSeed(unsigned seed) {
  constexpr std::time_t kYear = 365 * 24 * 3600;
  sim::seedRandomSource(seed);
  sim::setCalendar(sim::world().calendarBase + static_cast<std::time_t>(seed % kYear));
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The guards that the [Guards] section of the settings file sets, read as the
// plugin reads them; with `remove` the file is written again without it.
Guards guardsOfSettings(const fs::path& file, bool remove) {
  std::ifstream in(file, std::ios::binary);
  std::string kept, line;
  bool inGuards = false;
  resetGuards();
  while (std::getline(in, line)) {
    const std::string text = trimmed(line);
    if (!text.empty() && text.front() == '[') {
      std::string name = text.substr(1, text.find(']') - 1);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      inGuards = name == "guards";
    } else if (inGuards && !text.empty() && text.front() != ';' && text.find('=') != std::string::npos) {
      const std::size_t equals = text.find('=');
      setGuard(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }
    if (!inGuards || !remove) kept += line + "\n";
  }
  in.close();
  const Guards read = guards;
  resetGuards();
  if (remove) std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
  return read;
}

// The settings file with its [Audit] section, if any, replaced by one that
// switches the ledger on: the run sums the ledger at the end.
void switchLedgerOn(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string kept, line;
  bool inAudit = false;
  while (std::getline(in, line)) {
    const std::string text = trimmed(line);
    if (!text.empty() && text.front() == '[') {
      std::string name = text.substr(1, text.find(']') - 1);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      inAudit = name == "audit";
    }
    if (!inAudit) kept += line + "\n";
  }
  in.close();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << kept << "\n[Audit]\nLedger = true\n";
}

// The plugin's own name of the connection mode that `mode` selects.
const char* modeName(sim::SqlMode mode) {
  switch (mode) {
    case sim::SqlMode::PerOperation:
      return "one connection per operation";
    case sim::SqlMode::Kept:
      return "kept connection";
    case sim::SqlMode::WriteBehind:
      return "write-behind queue";
  }
  return "";
}

// Prints the checks with `prefix` before each name; true when all hold.
bool report(const std::vector<Invariant>& checks, const char* prefix) {
  bool all = true;
  for (const Invariant& i : checks) {
    std::printf("load: %s: %s%s (%s)\n", i.holds ? "holds" : "FAILS", prefix, i.name.c_str(),
                i.detail.c_str());
    all = all && i.holds;
  }
  return all;
}

int run(LoadOptions options, sim::SqlMode mode, const fs::path& root, const TreeOptions& place) {
  // A fresh database on a private copy of the tree, or the prepared tree and its database.
  sim::DbSettings database;
  std::optional<sim::PrivateRoot> copy;
  std::unique_ptr<QueryWithholdingProxy> proxy;
  const bool fresh = place.tree.empty();
  if (fresh) {
    sim::DbSettings server;
    if (!sim::dbSettingsFromEnvironment(server)) {
      std::cerr
          << "vexa-load: needs VEXA_DB_HOST, VEXA_DB_PORT, VEXA_DB_USER, VEXA_DB_PASS and VEXA_DB_NAME\n";
      return 2;
    }
    database = sim::createFreshDatabase(server, VEXA_SOURCE_DIR "/db/schema.sql",
                                        VEXA_SOURCE_DIR "/db/seed_skills.sql");
    // Only the plugin goes through the proxy; the run's own checks do not.
    sim::DbSettings pluginDatabase = database;
    if (options.loseCommitAnswerEvery > 0) {
      proxy = std::make_unique<QueryWithholdingProxy>(database, "COMMIT");
      proxy->loseAnswerEvery(options.loseCommitAnswerEvery);
      pluginDatabase.host = "127.0.0.1";
      pluginDatabase.port = proxy->port();
    }
    copy.emplace(root);
    copy->writePluginSettings(pluginDatabase, mode);
  }
  const fs::path tree = fresh ? copy->path() : place.tree;
  const fs::path settings = tree / "EXE" / "flhook_plugins" / "VEXA" / "config.cfg";
  options.judged = guardsOfSettings(settings, !options.guardsOn);
  switchLedgerOn(settings);
  fs::current_path(tree / "EXE");
  if (!fresh && !sim::pluginDatabaseSettings(database)) {
    std::cerr << "vexa-load: " << settings.string() << " names no database\n";
    return 2;
  }
  std::optional<CrashBook> carried;
  if (!place.checkBook.empty()) {
    std::string error;
    carried = readCrashBook(place.checkBook, error);
    if (!carried) {
      std::cerr << "vexa-load: " << error << "\n";
      return 2;
    }
  }
  if (!place.crashBook.empty()) {
    const std::optional<CrashPlan> plan = planCrash(options.seed, timedActions(options));
    if (!plan) {
      std::cerr << "vexa-load: a crash run needs 4 actions at least\n";
      return 2;
    }
    armCrash(options, *plan, place.dbFolder, place.crashBook);
  }

  // The plugin's diagnostics on the standard error stream are counted, not shown.
  // A throw on the way gets the stream back before main reports it.
  std::ostringstream diagnostics;
  struct StderrRedirect {
    explicit StderrRedirect(std::ostream& to) : saved(std::cerr.rdbuf(to.rdbuf())) {}
    ~StderrRedirect() { restore(); }
    StderrRedirect(const StderrRedirect&) = delete;
    StderrRedirect& operator=(const StderrRedirect&) = delete;
    void restore() {
      if (saved) std::cerr.rdbuf(saved);
      saved = nullptr;
    }
    std::streambuf* saved;
  } redirected(diagnostics);

  // As the host starts: the world, the library's load-time start-up, the
  // plugin's description, the settings (with the real database).
  sim::reset();
  resetPlugin();
  replayFromSeed(options.seed);
  sim::loadGameWorld();
  startUp(kProcessAttach);
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA.dll", &VexaSettleStore);
  sim::startServer();
  const bool enabled = pluginEnabled;
  const std::string modeUsed = connectionModeName();

  const auto started = std::chrono::steady_clock::now();
  LoadRun load(options, database);
  // After a crash: what the journal held is stored, then the store must hold
  // what the book says, before anything is played.
  std::vector<Invariant> afterRestart;
  std::string journalLines;
  if (carried && enabled) {
    sim::pluginHost().settleStores(false);
    for (const sim::Event& e : sim::transcript().events())
      if (e.tag == "console" && e.text.find("write journal") != std::string::npos)
        journalLines += "load: after the restart the plugin said: " + e.text + "\n";
    carryCrashBook(*carried, load);
    afterRestart = checkStoreAgainstBooks(load, database);
  }
  sim::transcript().clear();
  if (enabled) load.run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  redirected.restore();
  const auto dropFresh = [&] {
    if (fresh && place.keptDatabase.empty()) sim::runSql(database, "DROP DATABASE `" + database.schema + "`");
    if (fresh && !place.keptDatabase.empty())
      std::ofstream(place.keptDatabase, std::ios::binary)
          << "[SQL]\nSQLServerIP = " << database.host << "\nSQLServerPort = " << database.port
          << "\nSQLServerUser = " << database.user << "\nSQLServerPass = " << database.password
          << "\nSQLServerDatabase = " << database.schema << "\n";
  };

  const LoadTally& t = load.tally();
  // Everything but the real time replays from the seed.
  std::printf("load: %d players, %.2f simulated hours, %zu actions (seed %u), guards %s\n", options.players,
              options.hours, load.totalActions(), options.seed, options.guardsOn ? "on" : "off");
  std::fprintf(stderr, "load: %.1f s of real time\n", seconds);
  // How many commits a run makes depends on the worker's timing: not in the summary.
  if (proxy) std::fprintf(stderr, "load: %d COMMIT answers lost\n", proxy->withheld());
  if (t.journalPeakBytes > 0)
    std::fprintf(stderr, "load: the write journal held at most %llu records, %llu bytes\n",
                 static_cast<unsigned long long>(t.journalPeakRecords),
                 static_cast<unsigned long long>(t.journalPeakBytes));
  std::string kinds;
  for (const auto& [kind, count] : t.actions) kinds += " " + kind + " " + std::to_string(count) + ",";
  std::printf("load: connection mode: %s\n", modeUsed.c_str());
  std::printf("load: actions:%s refused by the server %zu\n", kinds.c_str(), t.refused);
  const std::string errorLines = diagnostics.str();
  std::printf("load: %zu missions completed and paid, %zu diagnostic lines on the standard error stream\n",
              t.missionsCompleted,
              static_cast<std::size_t>(std::count(errorLines.begin(), errorLines.end(), '\n')));
  if (!enabled) {
    std::printf("load: the plugin did not start enabled\n");
    dropFresh();
    return 1;
  }
  const ExploitTally exploits = load.exploits();
  for (std::size_t e = 0; e < kExploitCount; ++e) {
    const ExploitCount& c = exploits[static_cast<Exploit>(e)];
    std::printf("load: exploit %s: %zu tries, %zu succeeded\n", exploitName(static_cast<Exploit>(e)), c.tries,
                c.successes);
  }
  bool all = modeUsed == modeName(mode);
  if (!all) std::printf("load: FAILS: the plugin ran with %s, not %s\n", modeUsed.c_str(), modeName(mode));
  if (!place.crashBook.empty()) {
    std::printf("load: FAILS: the run ended before its crash\n");
    all = false;
  }
  if (carried) {
    std::printf(
        "load: the crash book of seed %u: the database halted before action %zu, the crash before "
        "action %zu\n%s",
        carried->seed, carried->haltedBefore, carried->crashedBefore, journalLines.c_str());
    all = report(afterRestart, "after the restart, ") && all;
  }
  std::vector<Invariant> checks = checkInvariants(load, database);
  checks.push_back(killCountersAgree(load.kills(), database));
  all = report(checks, "") && all;
  dropFresh();
  std::printf("load: %s\n", all ? "all invariants hold" : "an invariant does not hold");
  return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  LoadOptions options;
  sim::SqlMode mode = sim::SqlMode::PerOperation;
  fs::path root = VEXA_ROOT;
  TreeOptions tree;
  if (!parse(argc, argv, options, mode, root, tree)) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    return run(options, mode, root, tree);
  } catch (const std::exception& error) {
    std::cerr << "vexa-load: " << error.what() << "\n";
    return 2;
  }
}
