// The admin command line at the plugin's edge: which lines are the plugin's,
// the return code they leave, how a failing command still ends, and what
// "vexa status" counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/client_channel.h"
#include "common/callback_boundary.h"
#include "frame/hooks.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "frame/plugin_version.h"
#include "game/world.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "server/server.h"
#include "sim_fixture_tree.h"
#include "support/unexpected_errors.h"
#include "util/utf8.h"

namespace {

// An admin whose replies are kept line by line.
class RecordingAdmin : public CCmds {
 public:
  explicit RecordingAdmin(uint granted) { rights = granted; }
  std::vector<std::string> lines;

 protected:
  void DoPrint(const std::wstring& text) override {
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find(L'\n', begin)) != std::wstring::npos; begin = end + 1)
      lines.push_back(toUtf8(text.substr(begin, end - begin)));
  }
};

// The line's replies, run on a freshly loaded plugin in a server folder
// without settings (so that a reload reads nothing and no database is asked).
class AdminLine : public testing::Test {
 protected:
  void SetUp() override { resetPlugin(); }
  void TearDown() override { resetPlugin(); }

  testing_support::FixtureTree tree_;
};

TEST_F(AdminLine, OnlyLinesBeginningWithVexaAreTakenAndConsumed) {
  static const struct {
    const wchar_t* line;
    uint rights;
    bool taken;            // the callback's result; the return code is 2 exactly then
    const char* lastLine;  // empty: nothing printed
  } cases[] = {
      {L"vexa", RIGHT_NOTHING, true, "OK"},
      {L"vexa help", RIGHT_NOTHING, true, "OK"},
      {L"  vexa   help  ", RIGHT_NOTHING, true, "OK"},
      {L"VEXA STATUS", RIGHT_NOTHING, true, "OK"},
      {L"Vexa Status", RIGHT_NOTHING, true, "OK"},
      {L"vexa status  ", RIGHT_NOTHING, true, "OK"},
      {L"vexa status extra", RIGHT_NOTHING, true, "ERR usage: vexa status"},
      {L"vexa reload", RIGHT_SUPERADMIN, true, "OK"},
      {L"vexa reload", RIGHT_NOTHING, true, "ERR No permission"},
      {L"vexa reload now", RIGHT_SUPERADMIN, true, "ERR usage: vexa reload"},
      {L"vexa frobnicate", RIGHT_SUPERADMIN, true,
       "ERR unknown command vexa frobnicate, vexa help lists the commands"},
      {L"rehash", RIGHT_SUPERADMIN, false, ""},
      {L"help", RIGHT_SUPERADMIN, false, ""},
      {L"vexastatus", RIGHT_SUPERADMIN, false, ""},
      {L"status vexa", RIGHT_SUPERADMIN, false, ""},
      {L"", RIGHT_SUPERADMIN, false, ""},
      {L"   ", RIGHT_SUPERADMIN, false, ""},
  };
  for (const auto& c : cases) {
    RecordingAdmin admin(c.rights);
    // A value left by an earlier callback must not survive.
    pluginReturnCode = c.taken ? DEFAULT_RETURNCODE : SKIPPLUGINS_NOFUNCTIONCALL;
    const std::string typed = toUtf8(c.line);
    EXPECT_EQ(OnExecuteCommandString(&admin, c.line), c.taken) << typed;
    EXPECT_EQ(pluginReturnCode, c.taken ? SKIPPLUGINS_NOFUNCTIONCALL : DEFAULT_RETURNCODE) << typed;
    EXPECT_EQ(admin.lines.empty() ? "" : admin.lines.back(), c.lastLine) << typed;
  }
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
  EXPECT_FALSE(OnExecuteCommandString(nullptr, L"vexa status"));
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
}

// The reload runs the settings load with its console lines, as a rehash does.
TEST_F(AdminLine, ReloadLoadsTheSettingsAgain) {
  RecordingAdmin admin(RIGHT_SUPERADMIN);
  sim::transcript().clear();
  OnExecuteCommandString(&admin, L"vexa reload");
  EXPECT_EQ(sim::transcript().consoleText(),
            "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n"
            "VEXA: no settings file at .\\flhook_plugins\\VEXA\\config.cfg\n"
            "VEXA: disabled: no settings file at .\\flhook_plugins\\VEXA\\config.cfg\n");
  EXPECT_EQ(admin.lines,
            (std::vector<std::string>{
                "VEXA: disabled: no settings file at .\\flhook_plugins\\VEXA\\config.cfg", "OK"}));
  RecordingAdmin reader(RIGHT_NOTHING);
  sim::transcript().clear();
  OnExecuteCommandString(&reader, L"vexa reload");
  EXPECT_EQ(sim::transcript().consoleText(), "");
}

// The reload answers every finding of the load about the file, in the
// console's order, and then "OK"; the lines of a load without findings are
// only the console's.
TEST_F(AdminLine, ReloadAnswersEveryFindingOfTheLoad) {
  static const struct {
    const char* what;
    std::string config;
    std::vector<std::string> replies;
  } cases[] = {
      {"typos in every section",
       "[Config]\nEnabled = true\nEnabeld = true\n[Guards]\nBouyLimit = 5\nBaseLimit = one\n[Audit]\n"
       "Ledger = maybe\n[Guard]\n[SQL]\nSQLServerPass = a,b\nSQLServerPort = 0\n",
       {"GUARDS: unknown key BouyLimit ignored (did you mean BuoyLimit?)",
        "GUARDS: BaseLimit = one is not understood, using 0",
        "AUDIT: Ledger = maybe is not understood, using false",
        "VEXA: unknown key Enabeld in [Config] ignored (did you mean Enabled?)",
        "VEXA: unknown section [Guard] ignored (did you mean [Guards]?)",
        "SQLServerPass holds a comma: only the part before it is used",
        "SQLServerPort = 0: not a port (1 to 65535)",
        "VEXA: disabled: [SQL] incomplete (missing SQLServerIP, SQLServerUser, SQLServerDatabase)", "OK"}},
      {"a file without findings (the plugin disabled on purpose)",
       "[Config]\nEnabled = false\n[Guards]\nBuoyLimit = 5\n[Audit]\nLedger = true\n",
       {"VEXA: disabled: Enabled is not true (Enabled = false); no [SQL] section", "OK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.dir().write("EXE/flhook_plugins/VEXA/config.cfg", c.config);
    RecordingAdmin admin(RIGHT_SUPERADMIN);
    OnExecuteCommandString(&admin, L"vexa reload");
    EXPECT_EQ(admin.lines, c.replies);
  }
}

// A command that fails on an error ends with "ERR ..." and stays the
// plugin's; the error is stopped at the boundary and named on the console.
TEST_F(AdminLine, AFailingCommandEndsWithAnErrorLine) {
  sim::login(1, "alice");
  sim::createCharacter(1, L"Alice", "PLAYER_PVE");
  sim::selectCharacter(1, L"Alice");
  sim::transcript().clear();
  sim::world().faults["GetActiveCharacterName"] = {1, 0};
  RecordingAdmin admin(RIGHT_NOTHING);
  pluginReturnCode = DEFAULT_RETURNCODE;
  EXPECT_TRUE(OnExecuteCommandString(&admin, L"vexa status"));
  sim::world().faults.clear();
  EXPECT_EQ(pluginReturnCode, SKIPPLUGINS_NOFUNCTIONCALL);
  ASSERT_FALSE(admin.lines.empty());
  EXPECT_EQ(admin.lines.back(), "ERR command failed, the server console names the error");
  EXPECT_EQ(sim::transcript().consoleText(),
            "VEXA: error in OnExecuteCommandString: simulated fault in GetActiveCharacterName\n");
  EXPECT_EQ(testing_support::takeUnexpectedErrors(), 1u);
}

// The registries as status counts them: a board is a character's base with
// at least one offer of either kind.
TEST_F(AdminLine, StatusCountsTheRegistries) {
  sim::login(1, "alice");
  sim::createCharacter(1, L"Alice", "PLAYER_PVE");
  sim::selectCharacter(1, L"Alice");
  sim::login(2, "bob");  // still choosing a character: not online as one
  TradeMission trade;
  trade.good.nickname = "commodity_gold";
  PveMission pve;
  pve.holderName = L"Alice";
  CharacterMissions& alice = missionsFor("alice_file");
  alice.tradeOffers[10] = {trade, trade};
  alice.pveOffers[10] = {PveMission{}};
  alice.pveOffers[11] = {PveMission{}};
  alice.tradeOffers[12] = {};  // every offer taken
  alice.activeTrade = trade;
  alice.activePve = pve;
  CharacterMissions& carol = missionsFor("carol_file");
  carol.tradeOffers[10] = {trade};
  carol.activeTrade = trade;
  missionsFor("dave_file");
  npcStates[1001] = NpcState{};
  pendingMessages.push_back({1, 77, 0});
  pendingMessages.push_back({1, 53, 0});
  waypointEntries.push_back(WaypointEntry{});
  RecordingAdmin admin(RIGHT_NOTHING);
  OnExecuteCommandString(&admin, L"vexa status");
  // The time since the start-up is the process's here: only its form is known.
  ASSERT_GE(admin.lines.size(), 3u);
  EXPECT_TRUE(admin.lines[2].starts_with("up: 0 d ") &&
              admin.lines[2].ends_with(" since the plugin was loaded"))
      << admin.lines[2];
  admin.lines.erase(admin.lines.begin() + 2);
  const std::vector<std::string> expected = {
      "plugin: disabled",
      "version: " + toUtf8(kPluginVersion),
      "settings file: .\\flhook_plugins\\VEXA\\config.cfg",
      "log file: none",
      "console: every line",
      "guards: none (every guard at its default)",
      "ledger: off",
      "database: not configured (no complete [SQL] section)",
      "online characters: 1",
      "mission boards: 3",
      "active trade missions: 2",
      "active PvE missions: 1",
      "NPC registry entries: 1",
      "pending launcher messages: 2",
      "waypoints: 1",
  };
  // Errors are counted for the process's life; earlier tests may have caused some.
  ASSERT_GE(admin.lines.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<std::string>(admin.lines.begin(), admin.lines.begin() + expected.size()), expected);
  EXPECT_EQ(admin.lines[expected.size()],
            "errors caught since the load: " + std::to_string(unexpectedErrorCount()));
  EXPECT_EQ(admin.lines.back(), "OK");
}

}  // namespace
