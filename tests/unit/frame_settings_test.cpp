// The settings load of callback 191 without a reachable database: what the
// console shows for each shape of config.cfg, and the flags it leaves.
#include <gtest/gtest.h>

#include <string>

#include "db/settings.h"
#include "frame/plugin.h"
#include "frame/settings.h"
#include "npc/npc_config.h"
#include "scratch_dir.h"
#include "transcript.h"
#include "world.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WorkingDirectory;

void forgetSettings() {
  pluginEnabled = false;
  databaseReady = false;
  for (std::string* setting :
       {&SQLServerIP, &SQLServerPort, &SQLServerUser, &SQLServerPass, &SQLServerDatabase})
    setting->clear();
  stateGraphNames.clear();
}

// A server folder with an optional config.cfg; the test runs inside it.
class SettingsLoad : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() / "EXE");
    cwd_ = std::make_unique<WorkingDirectory>(dir_.path() / "EXE");
    sim::reset();
    forgetSettings();
  }
  void TearDown() override {
    cwd_.reset();
    forgetSettings();
  }

  void writeConfig(const std::string& text) const { dir_.write("EXE/flhook_plugins/VEXA/config.cfg", text); }

  // Runs the load and returns what it wrote to the console.
  static std::string load() {
    pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
    loadSettings();
    EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
    return sim::transcript().consoleText();
  }

  ScratchDir dir_;
  std::unique_ptr<WorkingDirectory> cwd_;
};

// Every database key but the one left out.
std::string sqlSectionWithout(const std::string& missingKey) {
  std::string text = "[SQL]\n";
  for (const char* key :
       {"SQLServerIP", "SQLServerPort", "SQLServerUser", "SQLServerPass", "SQLServerDatabase"})
    if (key != missingKey) text += std::string(key) + " = x\n";
  return text;
}

TEST_F(SettingsLoad, IncompleteOrMissingSettingsLeaveThePluginDisabled) {
  static const struct {
    const char* what;
    bool writeFile;
    std::string config;
    const char* console;
  } cases[] = {
      {"no file", false, "", "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n"},
      {"four of five keys", true, "[Config]\nEnabled = true\n" + sqlSectionWithout("SQLServerPass"),
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 4 ENTRYS\nPLUGIN DISABLED!\n"},
      {"empty SQL section", true, "[Config]\nEnabled = true\n[SQL]\n",
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n"},
      {"no SQL section", true, "[Config]\nEnabled = true\n", "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n"},
      {"a repeated key counts again but completes nothing", true,
       "[Config]\nEnabled = true\n" + sqlSectionWithout("SQLServerIP") + "SQLServerUser = y\n",
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n"},
      {"keys split over two sections", true,
       "[SQL]\nSQLServerIP = x\nSQLServerPort = x\n[Config]\nEnabled = true\n[sql]\nSQLServerUser = x\n"
       "SQLServerPass = x\nSQLServerDatabase = x\n",
       "ERROR: SQL CONFIG MISSING!\nERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n"},
      {"keys of other sections do not count", true,
       "[Config]\nEnabled = true\nSQLServerIP = x\n[Other]\nSQLServerPort = x\n",
       "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::reset();
    forgetSettings();
    std::filesystem::remove_all(dir_.path() / "EXE/flhook_plugins");
    if (c.writeFile) writeConfig(c.config);
    EXPECT_EQ(load(), c.console);
    EXPECT_FALSE(pluginEnabled);
    EXPECT_FALSE(databaseReady);
    EXPECT_TRUE(stateGraphNames.empty());
  }
}

TEST_F(SettingsLoad, ValuesAreTheFirstFieldOfTheirLine) {
  writeConfig(sqlSectionWithout("SQLServerPass") +
              "SQLServerPass = secret, with a comma\nSQLServerUser = vexa ; note\n");
  load();
  EXPECT_EQ(SQLServerPass, "secret");
  EXPECT_EQ(SQLServerUser, "vexa");
}

// A complete section whose server does not answer: nothing listens on
// port 1 of the loopback address, so the test fails at once.
const std::string kUnreachableSql =
    "[SQL]\nSQLServerIP = 127.0.0.1\nSQLServerPort = 1\nSQLServerUser = vexa\nSQLServerPass = pw\n"
    "SQLServerDatabase = vexa\n";

// The console of a load, with the text of each connector error replaced by
// "<error>" (its wording belongs to the connector).
std::string withErrorsElided(std::string console) {
  const std::string prefix = "SQLException: ";
  for (size_t at = console.find(prefix); at != std::string::npos; at = console.find(prefix, at + 1)) {
    const size_t end = console.find('\n', at);
    console.replace(at + prefix.size(), end - at - prefix.size(), "<error>");
  }
  return console;
}

TEST_F(SettingsLoad, AFailedConnectionTestStillEnablesThePlugin) {
  static const struct {
    const char* what;
    std::string config;
    const char* console;
    bool enabled;
  } cases[] = {
      {"enabled", "[Config]\nEnabled = true\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n",
       true},
      {"not enabled", "[Config]\nEnabled = false\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n",
       false},
      {"two sections, each tested, counted together",
       "[Config]\nEnabled = true\n" + kUnreachableSql + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 10 ENTRYS\nLoaded 0 NPCs\n",
       true},
      {"a complete section, then an incomplete one",
       "[Config]\nEnabled = true\n" + kUnreachableSql + "[SQL]\nSQLServerIP = x\n",
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 6 ENTRYS\nLoaded 0 NPCs\n",
       true},
      {"the last Enabled line decides",
       "[Config]\nEnabled = true\n" + kUnreachableSql + "[Config]\nEnabled = false\n",
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n",
       false},
      {"Enabled in the reader's boolean form", "[config]\nenabled = TRUE\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n",
       true},
      {"Enabled as anything else", "[Config]\nEnabled = yes\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::reset();
    forgetSettings();
    writeConfig(c.config);
    EXPECT_EQ(withErrorsElided(load()), c.console);
    EXPECT_EQ(pluginEnabled, c.enabled);
    EXPECT_TRUE(databaseReady);
    const std::vector<std::string> names =
        c.enabled ? std::vector<std::string>{"FIGHTER", "TRANSPORT", "GUNBOAT", "CRUISER"}
                  : std::vector<std::string>{};
    EXPECT_EQ(stateGraphNames, names);
  }
}

}  // namespace
