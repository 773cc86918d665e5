// Solars placed by the plugin: "/base" at the player's ship, spawnSolarAt at a
// point, the server patch held only around the creation, the creation notice
// to the players of the system, and the solar personality.
#include <gtest/gtest.h>

#include <cstring>

#include "common/guards.h"
#include "frame/commands.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "game/modules.h"
#include "game/world.h"
#include "npc/personality.h"
#include "npc/solars.h"
#include "output/transcript.h"
#include "server/server.h"
#include "sim_fixture_tree.h"

namespace {

// Four clients cover the cases a solar's creation has to tell apart: Alice (1) in space, Bob (2)
// docked in her system, Carol (3) in space in Li02, and client 4 logged in without a character.
// The tests note the transcript's size, act, then read the simulated world and the events added
// since.
class Solars : public testing::Test {
 protected:
  void SetUp() override {
    resetPlugin();
    // Set after the reset, so the plugin is on whatever value the reset leaves in the flag.
    pluginEnabled = true;
    play(1, "alice", L"Alice");
    sim::launch(1);
    play(2, "bob", L"Bob");  // docked in the same system
    play(3, "carol", L"Carol");
    sim::launch(3);
    sim::jump(3, "Li02");
    sim::login(4, "dave");  // still choosing a character
    // Looked up after the launch, when Alice has a ship. The pointer leads into the simulated
    // world, so the writes below move the very ship that "/base" reads.
    ship_ = sim::ship(sim::world().clients[1].shipID);
    ship_->position = {1200.5f, -30.0f, 4400.25f};
    // Unequal values off the diagonal let the byte comparison notice a default or transposed
    // orientation.
    ship_->orientation.data[0][1] = 0.5f;
    ship_->orientation.data[2][0] = -0.25f;
  }
  void TearDown() override { resetPlugin(); }

  // Leaves the character docked: a test that needs a ship in space must launch the client itself.
  static void play(uint client, const std::string& account, const std::wstring& name) {
    sim::login(client, account);
    sim::createCharacter(client, name, "PLAYER_PVE");
    sim::selectCharacter(client, name);
  }
  // Passing the transcript size taken before an action as from keeps the events of SetUp and of
  // earlier steps out of the result.
  static std::vector<std::string> texts(std::size_t from, const std::string& tag) {
    std::vector<std::string> lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, tag)) lines.push_back(e->text);
    return lines;
  }
  static std::size_t notices(std::size_t from, uint client) {
    return sim::transcript().eventsFrom(from, "solar-notice " + std::to_string(client)).size();
  }
  // Copies the four bytes out instead of casting the pointer, since an offset into a record
  // promises neither alignment nor a uint32_t object there. The caller keeps offset + 4 within the
  // record.
  static uint32_t word(const void* record, std::size_t offset) {
    uint32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
  }
  // Reads the byte as it stands now. The tests expect 0x74 whenever no creation is under way; the
  // value during one is kept in CreatedSolar::patchByte.
  static unsigned char branchByte() { return sim::serverModule().bytes[sim::offsets::kCreateSolarBranch]; }

  // Built before SetUp and destroyed after TearDown, so the tree is there for the plugin's whole
  // run, reset included.
  testing_support::FixtureTree tree_;
  sim::ShipState* ship_ = nullptr;
};

TEST_F(Solars, BaseWhileDockedCreatesNothing) {
  const std::size_t from = sim::transcript().size();
  // True although nothing is placed: the refusal reaches the player as chat text, not through the
  // return value.
  EXPECT_TRUE(dispatchUserCommand(2, L"/base"));
  EXPECT_EQ(texts(from, "chat 2"), std::vector<std::string>{"ERR Not in space"});
  EXPECT_TRUE(sim::world().createdSolars.empty());
  EXPECT_EQ(branchByte(), 0x74);
}

TEST_F(Solars, BaseInSpacePlacesOneStationAtTheShip) {
  const std::size_t from = sim::transcript().size();
  EXPECT_TRUE(dispatchUserCommand(1, L"/base"));
  EXPECT_EQ(texts(from, "chat 1"), std::vector<std::string>{"OK"});
  ASSERT_EQ(sim::world().createdSolars.size(), 1u);
  const sim::CreatedSolar& created = sim::world().createdSolars[0];
  // Recorded at the moment of creation, while the next line reads the byte afterwards. Together
  // they show that the patch was in place and was taken back.
  EXPECT_EQ(created.patchByte, 0xEB);
  EXPECT_EQ(branchByte(), 0x74);

  // Reading by byte offset checks the record's layout along with its values: a field that slid by
  // four bytes would fail even if its name still held the right ID.
  const auto* bytes = &created.info;
  static const struct {
    std::size_t offset;
    uint32_t value;
  } cases[] = {
      {0, 4},
      {4, CreateID("space_factory01")},
      {60, CreateID("space_factory01_li_01")},
      {64, CreateID("pi_pirate2_head")},
      {68, CreateID("pi_pirate8_body")},
      {120, CreateID("atc_leg_m01")},
      {132, 1},
      {136, 0},
      {72, 0},
      {200, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(word(bytes, c.offset), c.value) << "offset " << c.offset;
  EXPECT_EQ(created.info.iSystemID, ship_->systemID);
  EXPECT_EQ(std::memcmp(&created.info.vPos, &ship_->position, sizeof(Vector)), 0);
  EXPECT_EQ(std::memcmp(&created.info.mOrientation, &ship_->orientation, sizeof(Matrix)), 0);
  // The record holds only the ID of a reputation, so the names are checked on the object it leads
  // to; the ASSERT stops the test before a null one is read.
  const sim::ReputationState* rep = sim::reputation(created.info.iRep);
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->scannerName.resourceID(), 196772u);
  EXPECT_EQ(rep->pilotName.resourceID(), 65763u);

  // The players of the system see it at once, docked or not; nobody else.
  EXPECT_EQ(notices(from, 1), 1u);
  EXPECT_EQ(notices(from, 2), 1u);
  EXPECT_EQ(notices(from, 3), 0u);
  EXPECT_EQ(notices(from, 4), 0u);
  EXPECT_EQ(texts(from, "solar-notice 1"), std::vector<std::string>{"solar " + std::to_string(created.id)});

  EXPECT_EQ(sim::world().aiStates.back().objectID, created.id);
  EXPECT_EQ(sim::world().aiStates.back().stateGraph, "NOTHING");
  EXPECT_FLOAT_EQ(sim::solar(created.id)->health, 1.0f);
}

// BaseLimit counts the stations of each character that still stand: a further
// /base places nothing and tells nobody; a station gone counts no more.
TEST_F(Solars, BaseLimitCountsTheStationsStandingOfEachCharacter) {
  // The rows run in order on one world, so each depends on those before. Alice reaches 2 and is
  // refused, drops to 1 when a station vanishes, is back at 2 and refused again, then places two
  // more under limit 0. That makes 4, which is why limit 4 refuses her in the last row.
  static const struct {
    const char* what;
    unsigned limit;
    uint client;
    bool removeOldest;  // Alice's oldest station vanishes first
    bool placed;
  } steps[] = {
      {"the first of two", 2, 1, false, true},
      {"the second of two", 2, 1, false, true},
      {"a third is refused", 2, 1, false, false},
      {"Carol's stations are her own", 2, 3, false, true},
      {"a station gone no longer counts", 2, 1, true, true},
      {"two stand again", 2, 1, false, false},
      {"0: no limit", 0, 1, false, true},
      {"0: no limit, once more", 0, 1, false, true},
      {"those placed without the limit count", 4, 1, false, false},
  };
  // The IDs of Alice's standing stations, oldest first; erasing the front along with the removal
  // keeps it in step with the world.
  std::vector<uint> alices;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    guards.baseLimit = s.limit;
    if (s.removeOldest) {
      sim::removeSolar(alices.front());
      alices.erase(alices.begin());
    }
    const std::size_t from = sim::transcript().size();
    // Taken after the removal, so the comparison below concerns this command alone.
    const std::size_t before = sim::world().createdSolars.size();
    EXPECT_TRUE(dispatchUserCommand(s.client, L"/base"));
    const std::vector<std::string> reply = texts(from, "chat " + std::to_string(s.client));
    if (!s.placed) {
      EXPECT_EQ(reply, std::vector<std::string>{"Base limit reached."});
      EXPECT_EQ(sim::world().createdSolars.size(), before);
      // A refused "/base" must stop before the server patch, not merely undo it.
      EXPECT_TRUE(texts(from, "patch").empty());
      EXPECT_EQ(notices(from, 1) + notices(from, 2) + notices(from, 3), 0u);
      continue;
    }
    EXPECT_EQ(reply, std::vector<std::string>{"OK"});
    ASSERT_EQ(sim::world().createdSolars.size(), before + 1);
    // Only Alice's stations are ever removed, so Carol's need no record.
    if (s.client == 1) alices.push_back(sim::world().createdSolars.back().id);
  }
  // The limit is global and would otherwise carry over into later tests.
  resetGuards();
}

TEST_F(Solars, SpawnSolarAtPlacesTheObjectAtThePointInThePlayersSystem) {
  const std::size_t from = sim::transcript().size();
  // Carol is used because she is in Li02: a system fixed to Alice's would fail the check below.
  EXPECT_TRUE(spawnSolarAt(3, {10, 20, 30}, "nav_buoy", "trade_lane_buoy_light"));
  ASSERT_EQ(sim::world().createdSolars.size(), 1u);
  const sim::CreatedSolar& created = sim::world().createdSolars[0];
  EXPECT_EQ(created.info.iArchID, CreateID("nav_buoy"));
  EXPECT_EQ(created.info.iLoadoutID, CreateID("trade_lane_buoy_light"));
  EXPECT_EQ(created.info.iSystemID, sim::systemByNickname("Li02")->info->id);
  EXPECT_EQ(created.info.vPos.x, 10.0f);
  EXPECT_EQ(created.info.vPos.z, 30.0f);
  // No orientation is passed in, and the record keeps an all-zero matrix, unlike "/base", which
  // copies the ship's.
  const Matrix zero{};
  EXPECT_EQ(std::memcmp(&created.info.mOrientation, &zero, sizeof zero), 0);
  EXPECT_STREQ(created.info.cNickName, "test");
  EXPECT_EQ(created.patchByte, 0xEB);
  EXPECT_EQ(branchByte(), 0x74);
  const sim::ReputationState* rep = sim::reputation(created.info.iRep);
  EXPECT_EQ(rep->scannerName.resourceID(), 261162u);
  EXPECT_EQ(rep->pilotName.resourceID(), 66147u);
  EXPECT_EQ(notices(from, 3), 1u);
  EXPECT_EQ(notices(from, 1) + notices(from, 2), 0u);
}

// The return value is false only for an empty archetype or loadout. A player who is not in space,
// docked or without a character, gives true with an error on the console, so a caller cannot take
// true to mean that a solar exists.
TEST_F(Solars, SpawnSolarAtRefusals) {
  static const struct {
    uint client;
    const char* archetype;
    const char* loadout;
    bool result;
    const char* console;
  } cases[] = {
      {1, "nav_buoy", "", false, "ERR Invalid parameters\n"},
      {1, "", "trade_lane_buoy_light", false, "ERR Invalid parameters\n"},
      {2, "nav_buoy", "trade_lane_buoy_light", true, "ERR Not in space\n"},
      {4, "nav_buoy", "trade_lane_buoy_light", true, "ERR Not in space\n"},
  };
  for (const auto& c : cases) {
    // The console text keeps growing over the cases, so each compares only what follows this
    // length.
    const std::size_t before = sim::transcript().consoleText().size();
    EXPECT_EQ(spawnSolarAt(c.client, {0, 0, 0}, c.archetype, c.loadout), c.result);
    EXPECT_EQ(sim::transcript().consoleText().substr(before), c.console);
  }
  EXPECT_TRUE(sim::world().createdSolars.empty());
}

// Fills a ship's parameters and a solar's side by side, checks the listed values by offset, then
// counts differing bytes to show that nothing else departs from the ship's.
TEST_F(Solars, SolarPersonalityDiffersFromTheShipsOnlyWhereListed) {
  pub::AI::SetPersonalityParams ship;
  ship.setStateGraph(pub::StateGraph::get_state_graph("FIGHTER", 0));
  applyPersonality(ship, npcPersonality);
  pub::AI::SetPersonalityParams solar;
  fillSolarPersonality(solar);
  EXPECT_EQ(solar.stateGraph(), pub::StateGraph::get_state_graph("NOTHING", 0));
  static const struct {
    std::size_t offset;
    float value;
  } floats[] = {{352, 100.0f}, {412, 0.5f}, {416, 0.0f}, {448, 0.3f},    {472, 8.0f},
                {492, 0.5f},   {532, 1.0f}, {576, 0.5f}, {712, 15000.0f}};
  for (const auto& c : floats) {
    float value;
    std::memcpy(&value, solar.bytes + c.offset, sizeof value);
    EXPECT_EQ(value, c.value) << "offset " << c.offset;
  }
  EXPECT_EQ(word(solar.bytes, 916), 1u);
  EXPECT_EQ(word(solar.bytes, 920), 1u);
  EXPECT_EQ(solar.bytes[488], 0);
  // Every other byte past the state graph equals the ship's.
  std::size_t differing = 0;
  for (std::size_t i = 20; i < pub::AI::SetPersonalityParams::kSize; ++i)
    if (solar.bytes[i] != ship.bytes[i]) ++differing;
  // Counts the listed bytes that really differ, not the size of the entries: going from 1.0f
  // (0x3F800000) to 0.5f (0x3F000000) alters one byte of four. A larger total above would mean
  // that an unlisted byte differs.
  std::size_t changed = 0;
  for (const PersonalityValue& v : solarPersonalityChanges)
    for (std::size_t i = 0; i < (v.kind == PersonalityValue::Kind::Byte ? 1u : 4u); ++i)
      if (solar.bytes[v.offset + i] != ship.bytes[v.offset + i]) ++changed;
  EXPECT_EQ(differing, changed);
  // Without this, two identical parameter sets would pass with 0 equal to 0.
  EXPECT_GT(changed, 0u);
}

}  // namespace
