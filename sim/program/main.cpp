// vexa-sim: the simulated FLHook host and game server. It runs the plugins of
// an install tree's flhook_plugins folder against scripted or typed players.
//
//   vexa-sim [--root DIR] [--fresh-db] [--sql-mode MODE] [--sql-dir DIR] [--trace] [SCRIPT ...]
//   vexa-sim [--root DIR] --prepare-root DIR [--sql-mode MODE] [--sql-dir DIR]
#include <unistd.h>

#ifdef VEXA_HAVE_EDITLINE
#include <editline/readline.h>
#endif

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world.h"
#include "game/world_loader.h"
#include "host/plugin_host.h"
#include "os/stderr_capture.h"
#include "output/transcript.h"
#include "program/database.h"
#include "program/private_root.h"
#include "program/script.h"
#include "program/sql_mode.h"
#include "server/server.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path root = VEXA_DEFAULT_ROOT;
  fs::path sqlDir = fs::path(VEXA_SOURCE_DIR) / "db";
  bool freshDb = false;
  fs::path prepareRoot;                 // given by --prepare-root: where the prepared tree goes
  std::optional<sim::SqlMode> sqlMode;  // given by --sql-mode; only a new database takes one
  bool trace = false;
  std::vector<std::string> scripts;
};

const char* const kUsage =
    "usage: vexa-sim [--root DIR] [--fresh-db] [--sql-mode MODE] [--sql-dir DIR] [--trace] [SCRIPT ...]\n"
    "       vexa-sim [--root DIR] --prepare-root DIR [--sql-mode MODE] [--sql-dir DIR]\n"
    "  --root DIR       the install tree (DIR/EXE is the server's folder, DIR/DATA the game data)\n"
    "  --fresh-db       a new database from VEXA_DB_HOST/PORT/USER/PASS/NAME, on a private copy of DIR/EXE\n"
    "  --prepare-root DIR  a new database as with --fresh-db and a copy of the tree for it in DIR\n"
    "                   (new or empty), kept for later runs with --root DIR; runs nothing\n"
    "  --sql-mode MODE  the plugin's connection mode on the new database: per-operation, kept\n"
    "                   (SQLKeepConnection) or write-behind (SQLWriteBehind on a kept connection);\n"
    "                   without it the mode of the tree's own settings file\n"
    "  --sql-dir DIR    where schema.sql and seed_skills.sql are (for the new database)\n"
    "  --trace          show every callback raised and its return code\n"
    "With no script, commands are read from the terminal; type help.\n";

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--root" || arg == "--sql-dir") && i + 1 < argc) {
      (arg == "--root" ? options.root : options.sqlDir) = argv[++i];
    } else if (arg == "--prepare-root" && i + 1 < argc) {
      options.prepareRoot = fs::absolute(argv[++i]);
    } else if (arg == "--sql-mode" && i + 1 < argc) {
      options.sqlMode = sim::parseSqlMode(argv[++i]);
      if (!options.sqlMode) {
        std::cerr << "vexa-sim: --sql-mode " << argv[i] << ": write per-operation, kept or write-behind\n"
                  << kUsage;
        return false;
      }
    } else if (arg == "--fresh-db") {
      options.freshDb = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "vexa-sim: unknown option " << arg << "\n" << kUsage;
      return false;
    } else {
      options.scripts.push_back(fs::absolute(arg).string());
    }
  }
  const bool prepare = !options.prepareRoot.empty();
  if (prepare && (options.freshDb || !options.scripts.empty() || options.trace)) {
    std::cerr << "vexa-sim: --prepare-root only prepares the tree: no --fresh-db, --trace or script with it\n"
              << kUsage;
    return false;
  }
  if (options.sqlMode && !options.freshDb && !prepare) {
    // Without a new database the tree's own settings file is used as it stands.
    std::cerr << "vexa-sim: --sql-mode needs --fresh-db or --prepare-root\n" << kUsage;
    return false;
  }
  return true;
}

// Reads one command line: with line editing and history at a terminal, plainly otherwise.
bool readCommandLine(bool terminal, std::string& line) {
#ifdef VEXA_HAVE_EDITLINE
  if (terminal) {
    char* typed = readline("vexa> ");
    if (!typed) return false;
    line = typed;
    std::free(typed);
    if (!line.empty()) add_history(line.c_str());
    return true;
  }
#else
  if (terminal) std::cout << "vexa> " << std::flush;
#endif
  return static_cast<bool>(std::getline(std::cin, line));
}

void interactive(sim::ScriptRunner& runner) {
  const bool terminal = isatty(STDIN_FILENO);
  std::string line;
  for (int number = 1;; ++number) {
    if (!readCommandLine(terminal, line)) break;
    if (line == "quit" || line == "exit") break;
    // At a terminal the message follows the typed line: no line number in front.
    runner.runLine(line, terminal ? std::string() : "line " + std::to_string(number));
  }
  if (terminal) std::cout << "\n";
}

// Starts the server and plays the scripts, or the typed commands; the run's exit code.
int play(const Options& options, sim::RunnerSettings settings, sim::StderrCapture& capture) {
  sim::startServer();
  sim::transcript().flushConsole();
  capture.drain();
  if (!settings.haveDatabase) settings.haveDatabase = sim::pluginDatabaseSettings(settings.database);

  // A terminal shows what was typed already.
  if (options.scripts.empty() && isatty(STDIN_FILENO)) settings.echoCommands = false;
  sim::ScriptRunner runner(settings);
  runner.afterCommand = [&capture] { capture.drain(); };
  if (options.scripts.empty()) {
    interactive(runner);
    runner.checkPluginErrors("");
    return runner.exitCode();
  }
  for (const std::string& script : options.scripts) {
    std::ifstream in(script);
    if (!in) {
      settings.report("cannot read " + script);
      return 2;
    }
    if (!runner.runStream(in, fs::path(script).filename().string())) break;
  }
  return runner.exitCode();
}

// A new schema on the server of VEXA_DB_*, loaded with the schema and the seed
// of --sql-dir; false, with a message naming `option`, when the variables are missing.
bool newDatabase(const Options& options, const char* option, sim::DbSettings& database) {
  sim::DbSettings server;
  if (!sim::dbSettingsFromEnvironment(server)) {
    std::cerr << "vexa-sim: " << option
              << " needs VEXA_DB_HOST, VEXA_DB_PORT, VEXA_DB_USER, VEXA_DB_PASS and VEXA_DB_NAME\n";
    return false;
  }
  database = sim::createFreshDatabase(server, (options.sqlDir / "schema.sql").string(),
                                      (options.sqlDir / "seed_skills.sql").string());
  return true;
}

// --prepare-root: a new database and a copy of the tree whose settings file
// names it, as a run with --fresh-db has them, kept.
int prepareRoot(const Options& options) {
  const fs::path& target = options.prepareRoot;
  if (!fs::is_directory(options.root / "EXE")) {
    std::cerr << "vexa-sim: " << (options.root / "EXE").string()
              << " is no folder; give the install tree with --root\n";
    return 2;
  }
  if (fs::exists(target) && !(fs::is_directory(target) && fs::is_empty(target))) {
    std::cerr << "vexa-sim: --prepare-root " << target.string() << ": give a new or empty folder\n";
    return 2;
  }
  sim::DbSettings database;
  if (!newDatabase(options, "--prepare-root", database)) return 2;
  sim::copyInstallTree(options.root, target);
  sim::writePluginSettings(target, database, options.sqlMode);
  std::cout << "vexa-sim: " << target.string() << " is a copy of " << options.root.string()
            << " on the new database " << database.schema << "\n";
  return 0;
}

int run(const Options& options) {
  // Calendar times are shown and logged in UTC, so transcripts do not depend on the machine.
#ifdef _WIN32
  _putenv_s("TZ", "UTC");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif

  std::unique_ptr<sim::PrivateRoot> privateRoot;
  sim::RunnerSettings settings;
  fs::path exeFolder = options.root / "EXE";
  if (options.freshDb) {
    if (!newDatabase(options, "--fresh-db", settings.database)) return 2;
    settings.haveDatabase = true;
    privateRoot = std::make_unique<sim::PrivateRoot>(options.root);
    privateRoot->writePluginSettings(settings.database, options.sqlMode);
    exeFolder = privateRoot->path() / "EXE";
  }
  if (!fs::is_directory(exeFolder)) {
    std::cerr << "vexa-sim: " << exeFolder.string() << " is no folder; give the install tree with --root\n";
    return 2;
  }
  fs::current_path(exeFolder);

  sim::reset();
  sim::world().traceCallbacks = options.trace;
  sim::transcript().sink = [](const sim::Event& event) { std::cout << event.line() << "\n"; };
  sim::StderrCapture capture;
  std::FILE* errors = capture.original();
  settings.print = [](const std::string& text) { std::cout << text << "\n" << std::flush; };
  settings.report = [errors](const std::string& text) {
    std::cout << std::flush;
    std::fprintf(errors, "vexa-sim: %s\n", text.c_str());
    std::fflush(errors);
  };

  sim::loadGameWorld();
  for (const std::string& error : sim::pluginHost().loadFolder("flhook_plugins"))
    sim::transcript().add("error", error);
  // From here on every way out of the run ends the server as the host does.
  int code = 2;
  try {
    code = play(options, settings, capture);
  } catch (const std::exception& error) {
    settings.report(error.what());
  }
  sim::endServer();
  capture.drain(true);
  std::cout << std::flush;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  try {
    return options.prepareRoot.empty() ? run(options) : prepareRoot(options);
  } catch (const std::exception& error) {
    std::cerr << "vexa-sim: " << error.what() << "\n";
    return 2;
  }
}
