// The simulated server's world read from an install tree: the universe, base
// objects and factions, player feelings from the character file, prices, and
// the places of the server's code that a plugin's patches lead to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/modules.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "platform/host.h"
#include "server/server.h"
#include "sim_fixture_tree.h"

namespace {

// Each test gets its own fixture tree. Patches to the server's code must be in place before
// playAlice(), because creating the character already runs one of the patched places.
class WorldTest : public testing::Test {
 protected:
  testing_support::FixtureTree tree;

  // Leaves Alice docked at her first base. `type` is the new-character group, which decides the
  // reputation lines in her file.
  void playAlice(const std::string& type = "PLAYER_PVE") {
    sim::login(1, "alice-account");
    sim::createCharacter(1, L"Alice", type);
    sim::selectCharacter(1, L"Alice");
  }
};

// The enumeration keeps its position between calls: GetFirstSystem starts it and GetNextSystem
// moves on until null. Nicknames give the same ID in either case, and an unknown system gives 0.
TEST_F(WorldTest, SystemsEnumerateInUniverseOrder) {
  const Universe::ISystem* first = Universe::GetFirstSystem();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->nickname, "Li01");
  EXPECT_EQ(first->id, CreateID("li01"));
  EXPECT_EQ(first->strid_name, 196609u);
  const Universe::ISystem* second = Universe::GetNextSystem();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->nickname, "Li02");
  EXPECT_EQ(Universe::GetNextSystem(), nullptr);
  EXPECT_EQ(Universe::get_system_id("LI02"), CreateID("Li02"));
  EXPECT_EQ(Universe::get_system_id("Li99"), 0u);
  char nickname[16] = "";
  EXPECT_EQ(pub::GetSystemNickname(nickname, sizeof nickname, CreateID("Li02")), 0);
  EXPECT_STREQ(nickname, "Li02");
}

TEST_F(WorldTest, BaseListHoldsEachBaseWithItsDockObject) {
  static const struct {
    const char* base;
    const char* object;
    const char* system;
  } expected[] = {{"Li01_01_Base", "Li01_01", "Li01"},
                  {"Li01_07_base", "Li01_07", "Li01"},
                  {"Li02_01_Base", "Li02_01", "Li02"}};
  // `it` moves along with the table below, so a shorter list must stop the test here.
  ASSERT_EQ(lstBases.size(), 3u);
  auto it = lstBases.begin();
  for (const auto& e : expected) {
    EXPECT_EQ(it->scBasename, e.base);
    EXPECT_EQ(it->iBaseID, CreateID(e.base));
    EXPECT_EQ(it->iObjectID, CreateID(e.object));
    EXPECT_EQ(it->iSystemID, CreateID(e.system));
    const Universe::IBase* base = Universe::get_base(CreateID(e.base));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->iSpaceObjID, CreateID(e.object));
    ++it;
  }
  Vector position;
  Matrix orientation;
  ASSERT_EQ(pub::SpaceObj::GetLocation(CreateID("Li01_01"), position, orientation), 0);
  EXPECT_EQ(position.x, 100.0f);
  EXPECT_EQ(position.z, -200.0f);
  EXPECT_EQ(HkGetBaseNickByID(CreateID("li01_07_base")), L"Li01_07_base");
}

// Neither question is answered directly: the object or player first gives a reputation handle, and
// the handle then gives the faction or the feelings.
TEST_F(WorldTest, BaseFactionAndThePlayersFeelingsTowardsIt) {
  playAlice();
  int baseRep = 0;
  ASSERT_EQ(pub::SpaceObj::GetSolarRep(CreateID("Li01_01"), baseRep), 0);
  uint faction = 0;
  ASSERT_EQ(pub::Reputation::GetAffiliation(baseRep, faction), 0);
  uint expected = 0;
  ASSERT_EQ(pub::Reputation::GetReputationGroup(expected, "li_n_grp"), 0);
  EXPECT_EQ(faction, expected);

  int playerRep = 0;
  ASSERT_EQ(pub::Player::GetRep(1, playerRep), 0);
  float attitude = 0;
  ASSERT_EQ(pub::Reputation::GetGroupFeelingsTowards(playerRep, faction, attitude), 0);
  EXPECT_FLOAT_EQ(attitude, 0.4f);  // the house line the game wrote from PLAYER_PVE

  // An object without reputation belongs to no group.
  ASSERT_EQ(pub::SpaceObj::GetSolarRep(CreateID("Li01_to_Li02"), baseRep), 0);
  ASSERT_EQ(pub::Reputation::GetAffiliation(baseRep, faction), 0);
  // The call still returns 0 for success, so a caller has to compare the faction itself to notice
  // that there is none.
  EXPECT_EQ(faction, 0xFFFFFFFFu);
}

// The unpatched case: the house lines come from the group and there is no SKILLTREE. The patched
// test below expects the reverse.
TEST_F(WorldTest, GamesOwnWriterPutsTheGroupsRepLinesIntoANewCharacterFile) {
  playAlice("PLAYER_PVE");
  const sim::CharacterRecord* alice = sim::character(L"alice");
  ASSERT_NE(alice, nullptr);
  std::vector<std::string> houses;
  for (const auto& key : alice->fileKeys)
    if (key.key == "house") houses.push_back(key.value);
  EXPECT_EQ(houses, (std::vector<std::string>{"0.4, li_n_grp", "-0.6, li_p_grp"}));
  std::wstring value;
  EXPECT_NE(HkFLIniGet(L"Alice", L"SKILLTREE", value), HKE_OK);
}

// What a plugin's new-character entry does: it prints through the server's
// own print function.
std::string entryGroup;
void newCharacterEntry(const char* group, std::FILE* file) {
  entryGroup = group;
  // The print function's address is read from a word in the server's image. It is a 32-bit value,
  // which codeAtAddress turns into a pointer that can be called.
  auto print =
      reinterpret_cast<GameCode::FilePrint>(os::codeAtAddress(sim::readWord(sim::serverModule(), 0x84C08)));
  print(file, "SKILLTREE = %s\n", group);
}

TEST_F(WorldTest, PatchedNewCharacterPlaceCallsTheEntryWithTheGroupAndTheFile) {
  unsigned char bytes[7] = {0xB8, 0, 0, 0, 0, 0xFF, 0xD0};
  const uint32_t address = os::codeAddress(reinterpret_cast<const void*>(&newCharacterEntry));
  // The entry's address goes into bytes 1 to 4, the zeros left for it; the bytes around them stay
  // as they are.
  std::memcpy(bytes + 1, &address, 4);
  WriteProcMem(static_cast<char*>(GetModuleHandleA("server.dll")) + 0x6BDA1, bytes, 7);
  playAlice("PLAYER_PVP");
  EXPECT_EQ(entryGroup, "PLAYER_PVP");
  std::wstring value;
  ASSERT_EQ(HkFLIniGet(L"Alice", L"SKILLTREE", value), HKE_OK);
  EXPECT_EQ(value, L"PLAYER_PVP");
  // The entry takes the place of the game's own writer, so no house lines may appear.
  for (const auto& key : sim::character(L"Alice")->fileKeys) EXPECT_NE(key.key, "house");
}

// A dock entry that refuses every dock at a base-less target and lands the
// player elsewhere, as a plugin's dock decision may.
uint dockedBase = 1;
// Returning false after ForceLand keeps the server from landing the ship a second time. For a real
// base the entry hands back the server's flag and the dock goes on as usual.
bool dockEntry(CShip* ship, uint, uint baseID, bool flag) {
  dockedBase = baseID;
  if (baseID != 0) return flag;
  pub::Player::ForceLand(ship->GetOwnerPlayer(), CreateID("Li01_07_base"));
  return false;
}

TEST_F(WorldTest, PatchedDockPlaceDecidesTheDock) {
  HMODULE server = GetModuleHandleA("server.dll");
  // The jump's first byte is written here, and PatchCallAddr then fills in where it leads.
  const unsigned char jump = 0xE9;
  WriteProcMem(static_cast<char*>(server) + 0x2C24C, &jump, 1);
  PatchCallAddr(static_cast<char*>(server), 0x2C24C, reinterpret_cast<char*>(&dockEntry));
  playAlice();
  sim::launch(1);
  sim::dock(1, "Li01_to_Li02");
  // dockedBase began as 1, so 0 shows that the entry was called, and called without a base.
  EXPECT_EQ(dockedBase, 0u);
  uint base = 0;
  pub::Player::GetBase(1, base);
  EXPECT_EQ(base, CreateID("Li01_07_base"));
  // One landing only, the entry's own.
  EXPECT_EQ(sim::transcript().eventsFrom(0, "land 1").size(), 1u);

  // The forced landing left Alice docked, so she has to launch before she can dock again.
  sim::launch(1);
  sim::dock(1, "Li01_01_Base");
  EXPECT_EQ(dockedBase, CreateID("Li01_01_Base"));
  pub::Player::GetBase(1, base);
  EXPECT_EQ(base, CreateID("Li01_01_Base"));
}

// Ten units cost 1250, or 125 each, which leaves 750 of the 2000. Selling 11 is refused and must
// take nothing, since the sale of all 10 then brings the cash back to exactly 2000.
TEST_F(WorldTest, PricesAreTheGoodsPriceTimesTheBasesFactor) {
  playAlice();
  sim::buy(1, "commodity_gold", 10);
  int cash = 0;
  HkGetCash(L"Alice", cash);
  EXPECT_EQ(cash, 2000 - 1250);
  EXPECT_THROW(sim::sell(1, "commodity_gold", 11), sim::ActionError);
  sim::sell(1, "commodity_gold", 10);
  HkGetCash(L"Alice", cash);
  EXPECT_EQ(cash, 2000);
}

// Alice launches in Li01 and the base is in Li02. The refused dock leaves her in space, so the
// jump and the second dock can follow without another launch.
TEST_F(WorldTest, DockingNeedsTheBasesSystem) {
  playAlice();
  sim::launch(1);
  EXPECT_THROW(sim::dock(1, "Li02_01_Base"), sim::ActionError);
  sim::jump(1, "Li02");
  sim::dock(1, "Li02_01_Base");
  uint system = 0;
  pub::Player::GetSystem(1, system);
  EXPECT_EQ(system, CreateID("Li02"));
}

}  // namespace
