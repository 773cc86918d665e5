// What the plugin decides at the patched places of the simulated server: the
// reputation lines of a new character's file and the dock requests.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "frame/module_decisions.h"
#include "frame/patches.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "game/modules.h"
#include "game/world.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "server/server.h"
#include "sim_fixture_tree.h"

namespace {

using testing_support::FixtureTree;

// Each test starts with both sets of patches applied and the plugin switched on by hand, since
// none of them loads settings. TearDown resets the plugin so that its state does not reach the
// next test.
class ModuleDecisions : public testing::Test {
 protected:
  void SetUp() override {
    resetPlugin();
    applyLoadTimePatches();
    // The new-character call has a patch function of its own; applyLoadTimePatches() leaves that
    // place alone, so both calls are needed.
    applyNewCharacterPatch(0);
    pluginEnabled = true;
  }
  void TearDown() override { resetPlugin(); }

  // The key lines the file of a new character of `type` got from the patched
  // place, as "key = value".
  std::vector<std::string> newCharacterLines(const std::wstring& name, const std::string& type) {
    // Logs in on the first call, so a test can create several characters through client 1.
    if (!sim::connectedClient(1)) sim::login(1, "acct");
    sim::createCharacter(1, name, type);
    std::vector<std::string> lines;
    // Other keys of the file are skipped, but file order is kept, so the expected lists check the
    // order as well.
    for (const sim::FileKey& key : sim::character(name)->fileKeys)
      if (key.key == "house" || key.key == "SKILLTREE") lines.push_back(key.key + " = " + key.value);
    return lines;
  }

  FixtureTree tree;
};

// Each section tests one rule of the lookup: unrelated keys between the rep lines of PLAYER_PVE, a
// nickname that is not the first key, a nickname in lower case, and a section that is not a
// [Group].
const char* const kInitialWorld =
    "[Group]\nnickname = li_n_grp\nrep = 0.5, li_p_grp\n\n"
    "[Group]\nnickname = PLAYER_PVE\nids_name = 1\nrep = 0.4, li_n_grp\nrep = -0.6, li_p_grp\n"
    "ids_info = 2\nrep = 0.25 , li_x_grp\n\n"
    "[Group]\nids_name = 3\nnickname = PLAYER_PVP\nrep = 0.9, li_n_grp\n\n"
    "[Group]\nnickname = player_lower\nrep = 0.1, li_n_grp\n\n"
    "[Faction]\nnickname = PLAYER_FACTION\nrep = 0.3, li_n_grp\n";

TEST_F(ModuleDecisions, NewCharacterGetsTheRepLinesOfItsGroup) {
  tree.dir().write("DATA/initialworld.ini", kInitialWorld);
  // The text after "rep = " must arrive unchanged: "0.25 , li_x_grp" keeps the space before its
  // comma. SKILLTREE follows the house lines, and a type that matches no group gets neither.
  static const struct {
    const wchar_t* name;
    const char* type;
    std::vector<std::string> lines;
  } cases[] = {
      {L"Three",
       "PLAYER_PVE",
       {"house = 0.4, li_n_grp", "house = -0.6, li_p_grp", "house = 0.25 , li_x_grp",
        "SKILLTREE = PLAYER_PVE"}},
      {L"FirstKeyNotNickname", "PLAYER_PVP", {}},
      {L"CaseMatters", "PLAYER_LOWER", {}},
      {L"NotAGroup", "PLAYER_FACTION", {}},
      {L"Unknown", "PLAYER_NONE", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(newCharacterLines(c.name, c.type), c.lines);
  }
  // Reads the key back through the game-side call too, which must fail for a character whose type
  // matched nothing.
  std::wstring type;
  ASSERT_EQ(HkFLIniGet(L"Three", L"SKILLTREE", type), HKE_OK);
  EXPECT_EQ(type, L"PLAYER_PVE");
  EXPECT_NE(HkFLIniGet(L"FirstKeyNotNickname", L"SKILLTREE", type), HKE_OK);
}

TEST_F(ModuleDecisions, NewCharacterWithoutInitialWorldGetsNothing) {
  // With the file gone, even the SKILLTREE line must be absent.
  std::filesystem::remove(tree.dir().path() / "DATA/initialworld.ini");
  EXPECT_EQ(newCharacterLines(L"Nobody", "PLAYER_PVE"), std::vector<std::string>{});
}

// A file print that marks its lines, to show which function the entry used.
int markingPrint(std::FILE* file, const char* format, ...) {
  // The mark goes out before the formatted text, so a key "house" is read back as "marked_house".
  // The returned count leaves out these seven characters.
  std::fputs("marked_", file);
  va_list args;
  va_start(args, format);
  const int written = std::vfprintf(file, format, args);
  va_end(args);
  return written;
}

TEST_F(ModuleDecisions, NewCharacterLinesGoThroughTheServersFilePrint) {
  // Puts markingPrint in the word of the server image that holds the file print. The marks can
  // appear only if the patched place calls through that word.
  sim::writeWord(sim::serverModule(), 0x84C08, os::codeAddress(reinterpret_cast<void*>(&markingPrint)));
  sim::login(1, "acct");
  sim::createCharacter(1, L"Marked", "PLAYER_PVE");
  std::vector<std::string> keys;
  for (const sim::FileKey& key : sim::character(L"Marked")->fileKeys) keys.push_back(key.key);
  // This test writes no initialworld.ini, so the two house lines come from the PLAYER_PVE group
  // the fixture tree supplies.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "marked_house"), 2);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "marked_SKILLTREE"), 1);
}

TEST_F(ModuleDecisions, PlayerDocksAreLoggedAndBaseZeroLandsOnLi01_07) {
  static const struct {
    const char* what;
    bool enabled;
    const char* target;
    bool logged;
    const char* outcome;
  } cases[] = {
      {"base 0", true, "Li01_to_Li02", true, "[server] 1 Pilot enters Li01_07_base"},
      {"a base", true, "Li01_01_Base", true, "[server] 1 Pilot enters Li01_01_Base"},
      {"base 0, disabled", false, "Li01_to_Li02", false,
       "[server] 1 Pilot docks with Li01_to_Li02 (no base)"},
  };
  sim::login(1, "acct");
  sim::createCharacter(1, L"Pilot", "PLAYER_PVE");
  sim::selectCharacter(1, L"Pilot");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pluginEnabled = c.enabled;
    // A row that ends in a landing leaves the client without a ship, so the next row has to launch
    // again.
    if (!sim::ship(sim::world().clients[1].shipID)) sim::launch(1);
    // The transcript is not cleared between rows; these two marks separate what this dock adds
    // from what was there before.
    const size_t from = sim::transcript().size();
    const std::string console = sim::transcript().consoleText();
    sim::dock(1, c.target);
    const std::string written = sim::transcript().consoleText().substr(console.size());
    // For the base row the log shows the id of Li01_01_Base and, as dock id, that of "Li01_01".
    // For the other target it shows 0 and the target's own id.
    const uint baseID = std::string(c.target) == "Li01_01_Base" ? CreateID("Li01_01_Base") : 0;
    const uint dockID = CreateID(std::string(c.target) == "Li01_01_Base" ? "Li01_01" : c.target);
    EXPECT_EQ(written, c.logged ? "DOCK AT base: " + std::to_string(baseID) +
                                      "\nDOCK AT base_dock_id: " + std::to_string(dockID) + "\n"
                                : "");
    const std::vector<std::string> lines = sim::transcript().linesFrom(from);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.outcome), lines.end());
    // With base 0 the plugin lands the player itself and refuses the requested dock, so both lines
    // must be present.
    if (c.logged && baseID == 0) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "[land 1] Li01_07_base"), lines.end());
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "[server] the dock of 1 Pilot at Li01_to_Li02 does not happen"),
                lines.end());
    }
  }
}

TEST_F(ModuleDecisions, NpcShipsAndMissingShipsAlwaysDock) {
  const uint npc = sim::placeNpc(CreateID("Li01"), Vector{}, "li_n_grp");
  auto* ship = static_cast<CShip*>(sim::ship(npc)->object->game.get());
  // Follows the jump written at 0x2C24C instead of naming the function, so the call takes the same
  // way in as the server's. The assertion stops the test before a null pointer is called.
  auto entry = reinterpret_cast<GameCode::DockEntry>(sim::jumpTarget(sim::serverModule(), 0x2C24C));
  ASSERT_NE(entry, nullptr);
  sim::transcript().clear();
  // Base 0 with the plugin enabled would send a player to Li01_07_base; an NPC ship and a null
  // ship get a plain true and leave no trace.
  EXPECT_TRUE(entry(ship, CreateID("Li01_to_Li02"), 0, true));
  EXPECT_TRUE(entry(nullptr, CreateID("Li01_to_Li02"), 0, true));
  EXPECT_TRUE(dockDecision(ship, 1, 0));
  EXPECT_EQ(sim::transcript().size(), 0u);
}

TEST_F(ModuleDecisions, DockWithTheFlagClearStaysClear) {
  sim::login(1, "acct");
  sim::createCharacter(1, L"Pilot", "PLAYER_PVE");
  sim::selectCharacter(1, L"Pilot");
  sim::launch(1);
  auto* ship = static_cast<CShip*>(sim::ship(sim::world().clients[1].shipID)->object->game.get());
  // Login and launch write events of their own, so the transcript is emptied just before the call
  // under test.
  sim::transcript().clear();
  // The ship is a player's and the plugin is on, so the false flag alone accounts for the missing
  // log lines and the false result.
  EXPECT_FALSE(patchEntries::dock(ship, 1, 0, false));
  EXPECT_EQ(sim::transcript().size(), 0u);
}

}  // namespace
