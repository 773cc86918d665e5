// The settings load of callback 191 without a reachable database: what the
// console shows for each shape of config.cfg, and the flags it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "db/settings.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "frame/settings.h"
#include "game/world.h"
#include "npc/npc_config.h"
#include "output/transcript.h"
#include "scratch_dir.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WorkingDirectory;

// A server folder with an optional config.cfg; the test runs inside it.
class SettingsLoad : public testing::Test {
 protected:
  // The plugin looks for its files under .\flhook_plugins, relative to the working directory, so
  // the EXE folder has to exist and be entered before any load.
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() / "EXE");
    cwd_ = std::make_unique<WorkingDirectory>(dir_.path() / "EXE");
    sim::reset();
    resetPlugin();
  }
  void TearDown() override {
    // Leaves the folder before the scratch directory is deleted; Windows does not remove a
    // directory that is some process's current one.
    cwd_.reset();
    resetPlugin();
  }

  // Relies on ScratchDir::write to create missing folders, since one test deletes flhook_plugins
  // entirely between its rows.
  void writeConfig(const std::string& text) const { dir_.write("EXE/flhook_plugins/VEXA/config.cfg", text); }
  void writeNpcConfig(const std::string& text) const { dir_.write("EXE/flhook_plugins/VEXA/npc.cfg", text); }
  void removeConfig(const char* name) const {
    // Removing a file that is not there is no error for std::filesystem::remove, so callers need
    // not check first.
    std::filesystem::remove(dir_.path() / "EXE/flhook_plugins/VEXA" / name);
  }

  // Runs the load and returns what it wrote to the console.
  static std::string load() {
    // Set to something other than the default, so the check below proves that loadSettings()
    // assigns the return code.
    pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
    loadSettings();
    EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
    // This is all console text since the last reset or clear; a test that loads twice must clear
    // the transcript in between.
    return sim::transcript().consoleText();
  }

  // Declared before cwd_, so that it is destroyed after it and the process has left the folder by
  // then.
  ScratchDir dir_;
  std::unique_ptr<WorkingDirectory> cwd_;
};

// Every database key but the one left out.
std::string sqlSectionWithout(const std::string& missingKey) {
  // Each key gets the value "x", which is enough to count as present. As a port it is not valid,
  // which is why kPortX turns up in the expected consoles.
  std::string text = "[SQL]\n";
  for (const char* key :
       {"SQLServerIP", "SQLServerPort", "SQLServerUser", "SQLServerPass", "SQLServerDatabase"})
    if (key != missingKey) text += std::string(key) + " = x\n";
  return text;
}

// The lines that follow the load's own: the file read, and why the plugin is
// off when it is.
const std::string kFileRead = "VEXA: settings from .\\flhook_plugins\\VEXA\\config.cfg, ";
// The same finding appears twice, first as what was read and then as the reason the plugin is off.
const std::string kNoFile =
    "VEXA: no settings file at .\\flhook_plugins\\VEXA\\config.cfg\n"
    "VEXA: disabled: no settings file at .\\flhook_plugins\\VEXA\\config.cfg\n";
const std::string kNoSqlSection = kFileRead + "no [SQL] section\nVEXA: disabled: no [SQL] section\n";
// The "x" of sqlSectionWithout as a port.
const std::string kPortX = "SQLServerPort = x: not a port\n";
// The notes on single values stand between the two mentions of the missing keys. Pass an empty
// string for a section without a port line, as the default expects the note on "x".
std::string incompleteSql(const std::string& missing, const std::string& notes = kPortX) {
  const std::string incomplete = "[SQL] incomplete (missing " + missing + ")";
  return kFileRead + incomplete + "\n" + notes + "VEXA: disabled: " + incomplete + "\n";
}

TEST_F(SettingsLoad, IncompleteOrMissingSettingsLeaveThePluginDisabled) {
  // ENTRYS counts key lines in [SQL] sections, not distinct keys: four keys with SQLServerUser
  // repeated make 5, yet the section stays incomplete. Completeness is judged section by section,
  // so five keys split two and three give two errors and a count of 5, and the missing keys named
  // are those the last section lacks. The spelling [sql] counts as [SQL].
  static const struct {
    const char* what;
    bool writeFile;
    std::string config;
    std::string console;
  } cases[] = {
      {"no file", false, "", "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n" + kNoFile},
      {"four of five keys", true, "[Config]\nEnabled = true\n" + sqlSectionWithout("SQLServerPass"),
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 4 ENTRYS\nPLUGIN DISABLED!\n" +
           incompleteSql("SQLServerPass")},
      {"empty SQL section", true, "[Config]\nEnabled = true\n[SQL]\n",
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n" +
           incompleteSql("SQLServerIP, SQLServerPort, SQLServerUser, SQLServerPass, SQLServerDatabase", "")},
      {"no SQL section", true, "[Config]\nEnabled = true\n",
       "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n" + kNoSqlSection},
      {"a repeated key counts again but completes nothing", true,
       "[Config]\nEnabled = true\n" + sqlSectionWithout("SQLServerIP") + "SQLServerUser = y\n",
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" +
           incompleteSql("SQLServerIP")},
      {"keys split over two sections", true,
       "[SQL]\nSQLServerIP = x\nSQLServerPort = x\n[Config]\nEnabled = true\n[sql]\nSQLServerUser = x\n"
       "SQLServerPass = x\nSQLServerDatabase = x\n",
       "ERROR: SQL CONFIG MISSING!\nERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" +
           incompleteSql("SQLServerIP, SQLServerPort")},
      {"keys of other sections do not count", true,
       "[Config]\nEnabled = true\nSQLServerIP = x\n[Other]\nSQLServerPort = x\n",
       "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n" + kFileRead +
           "no [SQL] section\nVEXA: unknown key SQLServerIP in [Config] ignored\n"
           "VEXA: unknown section [Other] ignored\nVEXA: disabled: no [SQL] section\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::reset();
    resetPlugin();
    // Removes the whole plugin folder, so the row without a file does not find one left by another
    // row.
    std::filesystem::remove_all(dir_.path() / "EXE/flhook_plugins");
    if (c.writeFile) writeConfig(c.config);
    EXPECT_EQ(load(), c.console);
    // Off even in the rows that say Enabled = true, because a complete [SQL] section is required
    // as well.
    EXPECT_FALSE(pluginEnabled);
    EXPECT_FALSE(databaseReady);
    // The state graphs are loaded for an enabled plugin, so a disabled load must leave the list
    // empty.
    EXPECT_TRUE(stateGraphNames.empty());
  }
}

TEST_F(SettingsLoad, ValuesAreTheFirstFieldOfTheirLine) {
  // A comma ends the value and a semicolon starts a comment, with the space before it dropped.
  // SQLServerUser comes twice, first as x, so this also shows that the later line wins.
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

// What follows the load's own lines when kUnreachableSql was read.
const std::string kUnreachableRead =
    kFileRead + "database vexa@127.0.0.1:1/vexa, one connection per operation\n";
// Expected once for each complete [SQL] section, after the line of what was read. It names user,
// host, port and schema but not the password.
const std::string kUnreachableError = "VEXA: database error at start-up, tried vexa@127.0.0.1:1/vexa\n";
// Quotes the value as the file has it; the row with "yes" therefore spells out its own version of
// this line.
const std::string kEnabledFalse = "VEXA: disabled: Enabled is not true (Enabled = false)\n";

// The console of a load, with the text of each connector error replaced by
// "<error>" (its wording belongs to the connector).
std::string withErrorsElided(std::string console) {
  // Replaces what stands between the prefix and the end of the line, so "SQLException: abc"
  // becomes "SQLException: <error>" and the line break stays. Searching on from one past the match
  // keeps the loop from finding the same prefix again.
  const std::string prefix = "SQLException: ";
  for (size_t at = console.find(prefix); at != std::string::npos; at = console.find(prefix, at + 1)) {
    const size_t end = console.find('\n', at);
    console.replace(at + prefix.size(), end - at - prefix.size(), "<error>");
  }
  return console;
}

TEST_F(SettingsLoad, AFailedConnectionTestStillEnablesThePlugin) {
  // An unreachable server costs an error line but does not switch the plugin off; the Enabled line
  // decides that. Values carry over from one [SQL] section to the next: a later section holding
  // just SQLServerIP = x gives the combined address vexa@x:1/vexa and a count of 5 + 1 = 6. The
  // error line still names the address that was tested, from the first section.
  static const struct {
    const char* what;
    std::string config;
    std::string console;
    bool enabled;
  } cases[] = {
      {"enabled", "[Config]\nEnabled = true\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n" +
           kUnreachableRead + kUnreachableError,
       true},
      {"not enabled", "[Config]\nEnabled = false\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" +
           kUnreachableRead + kUnreachableError + kEnabledFalse,
       false},
      {"two sections, each tested, counted together",
       "[Config]\nEnabled = true\n" + kUnreachableSql + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 10 ENTRYS\nLoaded 0 NPCs\n" +
           kUnreachableRead + kUnreachableError + kUnreachableError,
       true},
      {"a complete section, then an incomplete one",
       "[Config]\nEnabled = true\n" + kUnreachableSql + "[SQL]\nSQLServerIP = x\n",
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 6 ENTRYS\nLoaded 0 NPCs\n" +
           kFileRead + "database vexa@x:1/vexa, one connection per operation\n" + kUnreachableError,
       true},
      {"the last Enabled line decides",
       "[Config]\nEnabled = true\n" + kUnreachableSql + "[Config]\nEnabled = false\n",
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" +
           kUnreachableRead + kUnreachableError + kEnabledFalse,
       false},
      {"Enabled in the reader's boolean form", "[config]\nenabled = TRUE\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n" +
           kUnreachableRead + kUnreachableError,
       true},
      {"Enabled as anything else", "[Config]\nEnabled = yes\n" + kUnreachableSql,
       "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n"
       "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" +
           kUnreachableRead +
           "Enabled = yes: not understood (write true or false); the plugin stays disabled\n" +
           kUnreachableError + "VEXA: disabled: Enabled is not true (Enabled = yes)\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::reset();
    resetPlugin();
    writeConfig(c.config);
    // The connector's wording is cut out first; the rest must match to the letter, order of lines
    // included.
    EXPECT_EQ(withErrorsElided(load()), c.console);
    EXPECT_EQ(pluginEnabled, c.enabled);
    // The flag means that a complete [SQL] section was read, not that the database answered, and
    // it is set even where the plugin stays disabled.
    EXPECT_TRUE(databaseReady);
    // Compared as vectors, so the order of the four names counts.
    const std::vector<std::string> names =
        c.enabled ? std::vector<std::string>{"FIGHTER", "TRANSPORT", "GUNBOAT", "CRUISER"}
                  : std::vector<std::string>{};
    EXPECT_EQ(stateGraphNames, names);
  }
}

// What one load leaves behind: the settings, the flags and the NPC tables.
struct Loaded {
  // Same order as kUnreachableValues and as the list in whatIsLoaded().
  std::vector<std::string> sql;  // host, port, user, password, schema
  // The defaults from here on describe a load that left the plugin off, so a row of the test below
  // need name no more than what differs.
  bool keepConnection = false;
  bool enabled = false;
  bool ready = false;
  // Held as sorted names, which makes the comparison independent of the order of the maps.
  std::vector<std::wstring> fleets = {}, npcs = {};
  // Kept in load order, unlike the fleets and NPCs.
  std::vector<uint> names = {};
  std::vector<std::string> stateGraphs = {};
  // No expected row of the rehash test sets these, so limits of 3 and 4 seconds from an earlier
  // load must have gone back to the defaults.
  std::chrono::seconds connectTimeout = kDefaultConnectTimeout, readTimeout = kDefaultReadTimeout;
  // Compares each member. A new one takes part by itself but also needs its place in
  // whatIsLoaded(), or it keeps its default there.
  bool operator==(const Loaded&) const = default;
};

// Works for both the fleet map and the NPC map, whose value types need not match since the values
// are not looked at.
template <typename Map>
std::vector<std::wstring> sortedKeys(const Map& map) {
  std::vector<std::wstring> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Takes a copy of the plugin's globals, so it must be called after the load. The values are
// matched to the members of Loaded by position: keep both in the same order.
Loaded whatIsLoaded() {
  return {{SQLServerIP, SQLServerPort, SQLServerUser, SQLServerPass, SQLServerDatabase},
          SQLKeepConnection,
          pluginEnabled,
          databaseReady,
          sortedKeys(fleetByName),
          sortedKeys(npcDefByName),
          pilotNameIds,
          stateGraphNames,
          SQLConnectTimeout,
          SQLReadTimeout};
}

// GoogleTest finds this by the argument's namespace and uses it when a comparison fails. It prints
// the [SQL] values in full and the other lists by their length.
std::ostream& operator<<(std::ostream& out, const Loaded& l) {
  out << "sql:";
  for (const std::string& value : l.sql) out << " [" << value << "]";
  out << " keep " << l.keepConnection << " enabled " << l.enabled << " ready " << l.ready << " fleets "
      << l.fleets.size() << " npcs " << l.npcs.size() << " names " << l.names.size() << " graphs "
      << l.stateGraphs.size() << " time limits " << l.connectTimeout.count() << " s, "
      << l.readTimeout.count() << " s";
  return out;
}

const std::vector<std::string> kAllStateGraphs = {"FIGHTER", "TRANSPORT", "GUNBOAT", "CRUISER"};

// The files of a complete load: the plugin on, an SQL section that is
// complete (its server does not answer), a kept connection and time limits
// asked for, and an npc.cfg of two fleets.
const std::string kFirstConfig = "[Config]\nEnabled = true\n" + kUnreachableSql +
                                 "SQLKeepConnection = true\nSQLConnectTimeout = 3\nSQLReadTimeout = 4\n";
// None of its names or numbers appears in kOneFleet, so anything an earlier load left behind shows
// up in the comparison.
const std::string kFirstNpcs =
    "[npcs]\nnpc = old_a, ge_fighter, ge_loadout, fc_x_grp, 0, 1, 2\n"
    "npc = old_b, ge_fighter, ge_loadout, fc_x_grp, 1, 0, 0\n"
    "[fleet]\nfleetname = old_one\nfleetmember = old_a, 2\n"
    "[fleet]\nfleetname = old_two\nfleetmember = old_b, 1\n"
    "[names]\nname = 501\nname = 502\n";
const std::string kOneFleet =
    "[npcs]\nnpc = new_a, ge_fighter, ge_loadout, fc_x_grp, 3, 0, 0\n"
    "[fleet]\nfleetname = new_one\nfleetmember = new_a, 3\n"
    "[names]\nname = 777\n";
// What kUnreachableSql sets, in the order of Loaded::sql.
const std::vector<std::string> kUnreachableValues = {"127.0.0.1", "1", "vexa", "pw", "vexa"};

// A rehash gives exactly what the files say now: the same console and the
// same state as a first load of those files, whatever an earlier load left.
TEST_F(SettingsLoad, ARehashLoadsWhatTheFilesSayNow) {
  // Expected once per complete [SQL] section; the row with two sections has it twice.
  const std::string connecting = "SQL CONFIG LOADED! - Testing Connection - SQLException: <error>\n";
  // The rows show what depends on what. The NPC tables stay empty while the plugin is off,
  // although npc.cfg is there, but SQLKeepConnection is taken even from an incomplete section. An
  // empty SQLServerIP counts as present: the count is 5, the plugin is enabled, and the address
  // reads vexa@:1/vexa.
  const struct {
    const char* what;
    std::optional<std::string> config;  // none: no settings file
    std::optional<std::string> npcs;    // none: no npc.cfg
    std::string console;
    Loaded loaded;
  } cases[] = {
      {"no settings file",
       std::nullopt,
       kFirstNpcs,
       "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n" + kNoFile,
       {{"", "", "", "", ""}}},
      {"four of five keys",
       "[Config]\nEnabled = true\n" + sqlSectionWithout("SQLServerPass") + "SQLKeepConnection = true\n",
       kFirstNpcs,
       "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 4 ENTRYS\nPLUGIN DISABLED!\n" +
           incompleteSql("SQLServerPass"),
       {{"x", "x", "x", "", "x"}, true}},
      {"an empty value",
       "[Config]\nEnabled = true\n[SQL]\nSQLServerIP =\nSQLServerPort = 1\nSQLServerUser = vexa\n"
       "SQLServerPass = pw\nSQLServerDatabase = vexa\n",
       kFirstNpcs,
       connecting + "CONFIG LOADED: 5 ENTRYS\nLoaded 2 NPCs\n" + kFileRead +
           "database vexa@:1/vexa, one connection per operation\nSQLServerIP is empty: the database on this "
           "machine is tried\n"
           "VEXA: database error at start-up, tried vexa@:1/vexa\n",
       {{"", "1", "vexa", "pw", "vexa"},
        false,
        true,
        true,
        {L"old_one", L"old_two"},
        {L"old_a", L"old_b"},
        {501, 502},
        kAllStateGraphs}},
      {"Enabled = false",
       "[Config]\nEnabled = false\n" + kUnreachableSql,
       kFirstNpcs,
       connecting + "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" + kUnreachableRead + kUnreachableError +
           kEnabledFalse,
       {kUnreachableValues, false, false, true}},
      {"no Enabled line",
       kUnreachableSql,
       kFirstNpcs,
       connecting + "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" + kUnreachableRead + kUnreachableError +
           "VEXA: disabled: no Enabled line in [Config]\n",
       {kUnreachableValues, false, false, true}},
      {"a new npc.cfg with one fleet",
       "[Config]\nEnabled = true\n" + kUnreachableSql,
       kOneFleet,
       connecting + "CONFIG LOADED: 5 ENTRYS\nLoaded 1 NPCs\n" + kUnreachableRead + kUnreachableError,
       {kUnreachableValues, false, true, true, {L"new_one"}, {L"new_a"}, {777}, kAllStateGraphs}},
      {"no npc.cfg",
       "[Config]\nEnabled = true\n" + kUnreachableSql,
       std::nullopt,
       connecting + "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n" + kUnreachableRead + kUnreachableError,
       {kUnreachableValues, false, true, true, {}, {}, {}, kAllStateGraphs}},
      {"two SQL sections",
       "[Config]\nEnabled = true\n" + kUnreachableSql + kUnreachableSql,
       kOneFleet,
       connecting + connecting + "CONFIG LOADED: 10 ENTRYS\nLoaded 1 NPCs\n" + kUnreachableRead +
           kUnreachableError + kUnreachableError,
       {kUnreachableValues, false, true, true, {L"new_one"}, {L"new_a"}, {777}, kAllStateGraphs}},
  };
  for (const auto& c : cases) {
    // The expected values are the same for both passes, which is how the test shows that an
    // earlier load makes no difference.
    for (const bool rehash : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (rehash ? ", as a rehash" : ", as a first load"));
      sim::reset();
      resetPlugin();
      // The earlier load fills as much as it can: a kept connection, two time limits, two fleets,
      // two NPCs and two names.
      if (rehash) {
        writeConfig(kFirstConfig);
        writeNpcConfig(kFirstNpcs);
        EXPECT_EQ(withErrorsElided(load()),
                  connecting + "CONFIG LOADED: 5 ENTRYS\nLoaded 2 NPCs\n" + kFileRead +
                      "database vexa@127.0.0.1:1/vexa, kept connection\n" + kUnreachableError);
        // Without an enabled first load there would be nothing to clear away, and the rest of the
        // pass would prove nothing.
        ASSERT_TRUE(pluginEnabled);
        // Clears the console but leaves the plugin as it is; a reset here would turn the rehash
        // into a first load.
        sim::transcript().clear();
      }
      // Both files go before the row's own are written, so that a row with no value for one really
      // runs without it.
      removeConfig("config.cfg");
      removeConfig("npc.cfg");
      if (c.config) writeConfig(*c.config);
      if (c.npcs) writeNpcConfig(*c.npcs);
      EXPECT_EQ(withErrorsElided(load()), c.console);
      // The state is read after the load in the line above, so these two checks must keep their
      // order.
      EXPECT_EQ(whatIsLoaded(), c.loaded);
    }
  }
}

// The lines a load notes between the line naming what it read and the
// reason it is off: one per value that is not understood.
std::vector<std::string> notedLines(const std::string& console) {
  // Expects text in which each line ends with a line break, since the next line is taken to start
  // just after it.
  std::vector<std::string> lines;
  bool noting = false;
  for (size_t at = 0, end; at < console.size(); at = end + 1) {
    end = console.find('\n', at);
    const std::string line = console.substr(at, end - at);
    // The reason for being off closes the notes, so what follows it is not looked at.
    if (line.rfind("VEXA: disabled: ", 0) == 0) break;
    if (noting) lines.push_back(line);
    // Switched on after the line has been handled, which keeps the "settings from" line itself out
    // of the result.
    noting = noting || line.rfind("VEXA: settings from ", 0) == 0;
  }
  return lines;
}

// Each value that is not understood is named with its key and what is used
// instead; the value itself is taken as before, but for a time limit, which
// keeps its default. The sections lack a password, so that no connection is
// tried.
TEST_F(SettingsLoad, ValuesThatAreNotUnderstoodAreNamed) {
  using std::chrono::seconds;
  // A key may be repeated, and each bad line gets its own note. Leading zeros are accepted: port
  // 0003306 is valid and 0045 means 45 seconds. The ranges include their ends, so 65535 and 86400
  // pass while 65536 and 86401 do not. A bad time limit goes back to the default, not to an
  // earlier good line: 5 followed by 86401 ends at the default.
  static const struct {
    const char* what;
    std::string lines;  // of [Config] and then [SQL]
    std::vector<std::string> noted;
    bool enabled, keep;
    seconds connectTimeout = kDefaultConnectTimeout, readTimeout = kDefaultReadTimeout;
  } cases[] = {
      {"the reader's true", "Enabled = TRUE\nSQLKeepConnection = 1", {}, true, true},
      {"the reader's false", "Enabled = FALSE\nSQLKeepConnection = 0", {}, false, false},
      {"Enabled = yes",
       "Enabled = yes",
       {"Enabled = yes: not understood (write true or false); the plugin stays disabled"},
       false,
       false},
      {"Enabled as a number but 1",
       "Enabled = 2",
       {"Enabled = 2: not understood (write true or false); the plugin stays disabled"},
       false,
       false},
      {"Enabled empty",
       "Enabled =",
       {"Enabled is empty: not understood (write true or false); the plugin stays disabled"},
       false,
       false},
      {"SQLKeepConnection = on",
       "SQLKeepConnection = on",
       {"SQLKeepConnection = on: not understood (write true or false); one connection per operation"},
       false,
       false},
      {"ports at the ends of the range",
       "SQLServerPort = 1\nSQLServerPort = 65535\nSQLServerPort = 0003306",
       {},
       false,
       false},
      {"ports that are no number",
       "SQLServerPort = 3306x\nSQLServerPort = -1\nSQLServerPort =",
       {"SQLServerPort = 3306x: not a port", "SQLServerPort = -1: not a port",
        "SQLServerPort is empty: not a port"},
       false,
       false},
      {"ports out of range",
       "SQLServerPort = 0\nSQLServerPort = 65536\nSQLServerPort = 1234567",
       {"SQLServerPort = 0: not a port (1 to 65535)", "SQLServerPort = 65536: not a port (1 to 65535)",
        "SQLServerPort = 1234567: not a port (1 to 65535)"},
       false,
       false},
      {"an empty host and schema",
       "SQLServerIP =\nSQLServerDatabase =",
       {"SQLServerIP is empty: the database on this machine is tried",
        "SQLServerDatabase is empty: no schema is selected"},
       false,
       false},
      {"time limits in seconds, the last line of a key wins",
       "SQLConnectTimeout = 3\nSQLReadTimeout = 0045\nSQLConnectTimeout = 86400",
       {},
       false,
       false,
       seconds(86400),
       seconds(45)},
      {"time limits that are no number of seconds",
       "SQLConnectTimeout = 0\nSQLReadTimeout = 1.5\nSQLReadTimeout =",
       {"SQLConnectTimeout = 0: not a number of seconds (1 to 86400); 10",
        "SQLReadTimeout = 1.5: not a number of seconds (1 to 86400); 30",
        "SQLReadTimeout is empty: not a number of seconds (1 to 86400); 30"},
       false,
       false},
      {"time limits out of range, after good ones",
       "SQLConnectTimeout = 5\nSQLConnectTimeout = 86401\nSQLReadTimeout = 5\nSQLReadTimeout = -1\n"
       "SQLReadTimeout = 12345678901",
       {"SQLConnectTimeout = 86401: not a number of seconds (1 to 86400); 10",
        "SQLReadTimeout = -1: not a number of seconds (1 to 86400); 30",
        "SQLReadTimeout = 12345678901: not a number of seconds (1 to 86400); 30"},
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::reset();
    resetPlugin();
    // A section with four of the five keys; the missing password keeps it incomplete in each row.
    std::string config =
        "[SQL]\nSQLServerIP = 127.0.0.1\nSQLServerPort = 1\nSQLServerUser = vexa\n"
        "SQLServerDatabase = vexa\n";
    std::string lines = c.lines + "\n";
    // Takes one line at a time off the front until no line break is left; the one added above ends
    // the last line.
    for (size_t end; (end = lines.find('\n')) != std::string::npos; lines.erase(0, end + 1)) {
      const std::string line = lines.substr(0, end);
      // An Enabled line goes in front under its own [Config] heading, while other lines are
      // appended and so land in [SQL], which stands last. Appending keeps their order, which
      // matters where a later line of a key wins.
      config = line.rfind("Enabled", 0) == 0 ? "[Config]\n" + line + "\n" + config : config + line + "\n";
    }
    writeConfig(config);
    // Starts from a known value, so that the last check of the row does not depend on the reset.
    pluginEnabled = false;
    loadSettings();
    // The values the reader gives, before the load switches the plugin off.
    EXPECT_EQ(notedLines(sim::transcript().consoleText()), c.noted);
    // Taken although the section is incomplete; "on" is not understood and leaves it false.
    EXPECT_EQ(SQLKeepConnection, c.keep);
    EXPECT_EQ(SQLConnectTimeout, c.connectTimeout);
    EXPECT_EQ(SQLReadTimeout, c.readTimeout);
    // Off in each row, even with Enabled = TRUE, since the password is missing.
    EXPECT_FALSE(pluginEnabled);
  }
}

// Each unknown section and key is named where the load's findings are, with
// the nearest known name when one is at most two letters away; a value of
// [SQL] cut at a comma says so without showing it. The [SQL] sections lack a
// password, so that no connection is tried.
TEST_F(SettingsLoad, TyposAreNamedWithTheNearestKnownName) {
  // Completes each row with values that cause no note, so the notes seen come from the row's own
  // lines.
  const std::string sql = "SQLServerIP = 127.0.0.1\nSQLServerPort = 1\nSQLServerUser = vexa\n";
  // Letter case does not count as a difference: BaseOwnerAnycase is accepted without a note, and
  // [guard] is one letter from [Guards]. Enabeld has two letters wrong and BaseOwnersAnyCas one
  // too many and one too few, so both are within two. A key known in [SQL] gets no hint when it
  // stands in [Config]. The port "0,6" is noted twice, for its comma and then for the 0 that
  // remains, while the password's note does not repeat the value.
  static const struct {
    const char* what;
    std::string config;
    std::vector<std::string> noted;
  } cases[] = {
      {"a key of [SQL] one letter off",
       "[SQL]\nSQLWriteBehnd = true\n" + sql,
       {"VEXA: unknown key SQLWriteBehnd in [SQL] ignored (did you mean SQLWriteBehind?)"}},
      {"a section one letter off, in the file's letter case",
       "[guard]\nBuoyLimit = 5\n[SQL]\n" + sql,
       {"VEXA: unknown section [guard] ignored (did you mean [Guards]?)"}},
      {"keys of [Config] two letters off and far off",
       "[Config]\nEnabeld = true\nBaseOwnerAnycase = true\nBaseOwnersAnyCas = true\nConsole = x\n[SQL]\n" +
           sql,
       {"VEXA: unknown key Enabeld in [Config] ignored (did you mean Enabled?)",
        "VEXA: unknown key BaseOwnersAnyCas in [Config] ignored (did you mean BaseOwnerAnyCase?)",
        "VEXA: unknown key Console in [Config] ignored"}},
      {"a key in the wrong section and a section far off",
       "[Config]\nSQLServerIP = x\n[Other]\nSQLServerPort = x\n[SQL]\n" + sql,
       {"VEXA: unknown key SQLServerIP in [Config] ignored", "VEXA: unknown section [Other] ignored"}},
      {"values of [SQL] cut at a comma, among the other notes in file order",
       "[SQL]\nSQLServerPass = se,cret\nSQLServerPort = 0,6\nSQLJournal = a, b\nSQLJournal = ab\n" + sql,
       {"SQLServerPass holds a comma: only the part before it is used",
        "SQLServerPort holds a comma: only the part before it is used",
        "SQLServerPort = 0: not a port (1 to 65535)",
        "SQLJournal holds a comma: only the part before it is used"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::reset();
    resetPlugin();
    writeConfig(c.config);
    // The list must match as a whole, so a surplus note fails the row just as a lacking one does.
    EXPECT_EQ(notedLines(load()), c.noted);
  }
}

// The unknown names come after the load's own lines and the line of what was
// read; the lines of [Guards] and [Audit] keep their place and gain the hint.
TEST_F(SettingsLoad, TyposComeWhereTheLoadsFindingsCome) {
  // The heading [Confg] is not known, so the Enabled line under it does not count, and the reason
  // at the end says there is no Enabled line in [Config].
  writeConfig(
      "[Confg]\nEnabled = true\n[Guards]\nBouyLimit = 5\n[Audit]\nLedgr = true\n[SQL]\n"
      "SQLServerIP = 127.0.0.1\nSQLServerPort = 1\nSQLWriteBehnd = true\n");
  // Findings on [Guards] and [Audit] are printed before the load's summary; unknown names
  // elsewhere wait until after the line of what was read. The count is 2 because the misspelt
  // SQLWriteBehnd is not one of the database keys. No connection is tried, so the text needs no
  // eliding.
  EXPECT_EQ(load(),
            "GUARDS: unknown key BouyLimit ignored (did you mean BuoyLimit?)\n"
            "AUDIT: unknown key Ledgr ignored (did you mean Ledger?)\n"
            "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 2 ENTRYS\nPLUGIN DISABLED!\n" +
                kFileRead +
                "[SQL] incomplete (missing SQLServerUser, SQLServerPass, SQLServerDatabase)\n"
                "VEXA: unknown section [Confg] ignored (did you mean [Config]?)\n"
                "VEXA: unknown key SQLWriteBehnd in [SQL] ignored (did you mean SQLWriteBehind?)\n"
                "VEXA: disabled: no Enabled line in [Config]; [SQL] incomplete (missing SQLServerUser, "
                "SQLServerPass, SQLServerDatabase)\n");
}

// disabledReason() after each load, the loads in this order: every cause in
// one line, and nothing once a load enables the plugin.
TEST_F(SettingsLoad, DisabledReasonNamesEveryCauseOfTheLastLoad) {
  // An existing but empty file gives other reasons than a missing one. Two causes are joined by a
  // semicolon. A database that does not answer is not a cause, so that row expects an empty text,
  // and the row after it checks that a reason comes back once a load disables the plugin again.
  static const struct {
    const char* what;
    std::optional<std::string> config;  // none: no settings file
    const wchar_t* reason;
  } loads[] = {
      {"no settings file", std::nullopt, L"no settings file at .\\flhook_plugins\\VEXA\\config.cfg"},
      {"an empty file", "", L"no Enabled line in [Config]; no [SQL] section"},
      {"Enabled = false and four keys", "[Config]\nEnabled = false\n" + sqlSectionWithout("SQLServerPass"),
       L"Enabled is not true (Enabled = false); [SQL] incomplete (missing SQLServerPass)"},
      {"enabled, the database not answering", "[Config]\nEnabled = true\n" + kUnreachableSql, L""},
      {"Enabled = yes", "[Config]\nEnabled = yes\n" + kUnreachableSql,
       L"Enabled is not true (Enabled = yes)"},
      {"an empty SQL section", "[Config]\nEnabled = true\n[SQL]\n",
       L"[SQL] incomplete (missing SQLServerIP, SQLServerPort, SQLServerUser, SQLServerPass, "
       L"SQLServerDatabase)"},
  };
  // The plugin is deliberately not reset between rows, so a reason left over from the load before
  // would be caught.
  for (const auto& l : loads) {
    SCOPED_TRACE(l.what);
    removeConfig("config.cfg");
    if (l.config) writeConfig(*l.config);
    // Limits the console checks below to this load.
    sim::transcript().clear();
    loadSettings();
    EXPECT_EQ(disabledReason(), l.reason);
    const std::string console = sim::transcript().consoleText();
    // An empty expected reason stands for an enabled plugin, whose console must not contain the
    // disabled line at all.
    if (*l.reason == 0) {
      EXPECT_EQ(console.find("VEXA: disabled"), std::string::npos) << console;
    } else {
      // Looks at the end of the console, because the reason is the last line a load writes; the
      // notes before it are covered by other tests.
      EXPECT_TRUE(console.ends_with("VEXA: disabled: " + wstos(l.reason) + "\n")) << console;
    }
  }
}

}  // namespace
