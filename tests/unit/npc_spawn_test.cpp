// Spawning NPC ships: where they are placed, the creation and personality
// records the game server receives, the pilot name, and the registry entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "npc/npc_config.h"
#include "npc/npc_registry.h"
#include "npc/npc_spawn.h"
#include "output/transcript.h"

namespace {

constexpr uint kSystem = 0x1234;
constexpr uint kPirateGroup = 77;

class NpcSpawn : public testing::Test {
 protected:
  // World and plugin state are global, so each test starts by clearing both. The steps after that
  // supply what a mission spawn looks up: three name ids, the state graph names and the group
  // behind "fc_x_grp".
  void SetUp() override {
    sim::reset();
    resetPlugin();
    pilotNameIds = {501, 502, 503};
    addStateGraphNames();
    // missionRequest names its affiliation by this nickname, and the spawned ship's reputation is
    // expected to carry the number 77 registered here.
    sim::world().groups.push_back({kPirateGroup, "fc_x_grp", {}, {}});
  }
  void TearDown() override { resetPlugin(); }

  // The three orientation values differ and sit off the symmetric places, so a transposed or
  // shifted copy of the matrix shows in the creation record.
  static NpcSpawnRequest missionRequest(const Vector& position) {
    NpcSpawnRequest request;
    request.position = position;
    request.orientation.data[0][0] = 1.0f;
    request.orientation.data[1][2] = -0.5f;
    request.orientation.data[2][1] = 0.25f;
    request.owner = "ab12cd34";
    request.archetype = NpcShipArch{"fc_x_loadout", "pi_fighter", "", "FIGHTER", "d5", ""};
    request.affiliation = "fc_x_grp";
    return request;
  }

  // Copies the four bytes out instead of casting the pointer, since a record read at a byte offset
  // need not satisfy the alignment and aliasing rules of uint32_t.
  static uint32_t word(const void* record, std::size_t offset) {
    uint32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
  }
  static float real(const unsigned char* record, std::size_t offset) {
    float value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
  }
};

// Seeding twice with the same value makes spawnNpc repeat the numbers noted here. This holds only
// while its first three calls of rand() are the position draws, in the order x, y, z; an earlier
// draw for something else would shift them all.
TEST_F(NpcSpawn, MissionShipIsPlacedFurtherOnEveryAxisByTheRuntimesDraws) {
  static const struct {
    unsigned seed;
    Vector position;
  } cases[] = {{1, {0, 0, 0}}, {42, {-5000, 12.5f, 300}}, {9999, {1e5f, -1e5f, 0}}, {123456, {7, 7, 7}}};
  for (const auto& c : cases) {
    srand(c.seed);
    // A braced list is evaluated from left to right, so draws[0] is surely the first number and
    // belongs to x.
    const int draws[3] = {rand(), rand(), rand()};
    srand(c.seed);
    const uint id = spawnNpc(kSystem, true, missionRequest(c.position));
    const auto& created = sim::world().createdShips.back();
    ASSERT_EQ(created.id, id);
    const float placed[3] = {created.info.vPos.x, created.info.vPos.y, created.info.vPos.z};
    const float given[3] = {c.position.x, c.position.y, c.position.z};
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(testing::Message() << "seed " << c.seed << " axis " << axis);
      // A draw of 0 gives an offset of 500, 16384 about 1250 and 32767 gives 2000. The product is
      // taken in double, and the comparison allows for the rounding of a float sum near 100000.
      EXPECT_FLOAT_EQ(placed[axis], given[axis] + static_cast<float>(500.0 + 1500.0 * draws[axis] / 32767));
    }
  }
  // Many draws: the offset never leaves 500..2000 on any axis.
  srand(7);
  for (int i = 0; i < 300; ++i) {
    // From the origin the placed position is the offset itself, so the bounds can be checked
    // without subtracting.
    spawnNpc(kSystem, true, missionRequest({0, 0, 0}));
    const Vector& p = sim::world().createdShips.back().info.vPos;
    for (float offset : {p.x, p.y, p.z}) {
      EXPECT_GE(offset, 500.0f);
      EXPECT_LE(offset, 2000.0f);
    }
  }
}

// Reads the record by byte offset and not by member name, so a field that moves within the
// structure fails here even though all code using its name still compiles.
TEST_F(NpcSpawn, CreationRecordByteForByte) {
  const uint id = spawnNpc(kSystem, true, missionRequest({10, 20, 30}));
  const auto& created = sim::world().createdShips.back();
  const auto* bytes = reinterpret_cast<const unsigned char*>(&created.info);
  const sim::ShipState* ship = sim::ship(id);
  ASSERT_NE(ship, nullptr);
  static const struct {
    std::size_t offset;
    uint32_t value;
  } cases[] = {
      {0, 1},
      {4, kSystem},
      {8, CreateID("pi_fighter")},
      {88, CreateID("fc_x_loadout")},
      {92, 0},
      {96, 0},
      {100, 0},
      {112, CreateID("li_newscaster_head_gen_hat")},
      {116, CreateID("pl_female1_journeyman_body")},
      {128, CreateID("comm_br_darcy_female")},
      {168, CreateID("pilot_f_leg_f01a")},
      {176, 0xFFFFFFFFu},
      {188, 19},
      {24, 0},
      {84, 0},
      {172, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(word(bytes, c.offset), c.value) << "offset " << c.offset;
  // The reputation is handed out during the spawn, so it is compared with the ship's own and not
  // with a constant. The check against zero below keeps two unset values from passing as equal.
  EXPECT_EQ(static_cast<int>(word(bytes, 164)), ship->reputation);
  EXPECT_NE(ship->reputation, 0);
  // The matrix starts at byte 48, row by row, so element [r][c] is at 48 + 4 * (3r + c): [1][2] at
  // 68, [2][1] at 76, and [2][2], which the request leaves alone, at 80.
  EXPECT_EQ(real(bytes, 48), 1.0f);
  EXPECT_EQ(real(bytes, 48 + 4 * 5), -0.5f);
  EXPECT_EQ(real(bytes, 48 + 4 * 7), 0.25f);
  EXPECT_EQ(real(bytes, 48 + 4 * 8), 0.0f);
}

// The name parts come from the same random sequence as the position, directly after it. The test
// replays that sequence to predict the two indexes, then seeds again for the spawn.
TEST_F(NpcSpawn, ReputationNameAndRegistryEntry) {
  srand(3);
  for (int i = 0; i < 3; ++i) rand();  // the three position draws
  // The remainder by 3 matches the three ids of SetUp. The two draws are independent, so both
  // parts may be the same id.
  const std::size_t part1 = static_cast<std::size_t>(rand()) % 3;
  const std::size_t part2 = static_cast<std::size_t>(rand()) % 3;
  srand(3);
  const uint id = spawnNpc(kSystem, true, missionRequest({0, 0, 0}));

  const sim::ReputationState* rep = sim::reputation(sim::ship(id)->reputation);
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->affiliation, kPirateGroup);
  EXPECT_EQ(rep->scannerName.resourceID(), 0u);
  EXPECT_TRUE(rep->scannerName.parts().empty());
  EXPECT_EQ(rep->pilotName.resourceID(), kPilotNameResource);
  EXPECT_EQ(rep->pilotName.parts(), (std::vector<uint>{pilotNameIds[part1], pilotNameIds[part2]}));

  // Asserted first because at() throws on a missing id, which would end the test with a less
  // telling message.
  ASSERT_EQ(npcStates.count(id), 1u);
  const NpcState& state = npcStates.at(id);
  EXPECT_EQ(state.shipId, id);
  EXPECT_TRUE(state.missionNpc);
  EXPECT_EQ(state.owner, "ab12cd34");
  EXPECT_EQ(state.systemId, kSystem);
}

TEST_F(NpcSpawn, PersonalityRecordByteForByte) {
  const uint id = spawnNpc(kSystem, true, missionRequest({0, 0, 0}));
  const sim::SubmittedState& state = sim::world().aiStates.back();
  EXPECT_EQ(state.objectID, id);
  EXPECT_EQ(state.stateGraph, "FIGHTER");
  const unsigned char* bytes = state.bytes.data();
  static const struct {
    std::size_t offset;
    float value;
  } floats[] = {{28, 100.0f},    {48, 1.5708f},   {244, 0.3491f}, {432, 0.00001f},
                {500, 0.01745f}, {712, 25000.0f}, {996, 0.01f}};
  // Compared exactly, without tolerance: these values are expected to be stored as the same float
  // literals, not computed.
  for (const auto& c : floats) EXPECT_EQ(real(bytes, c.offset), c.value) << "offset " << c.offset;
  static const struct {
    std::size_t offset;
    uint32_t value;
  } words[] = {{36, 0}, {680, 1}, {704, 4}, {716, 11}, {872, 5}, {920, 4}, {992, 4}};
  for (const auto& c : words) EXPECT_EQ(word(bytes, c.offset), c.value) << "offset " << c.offset;
  // Single bytes leave their neighbours alone; 1000 is a 16-bit 256.
  static const struct {
    std::size_t offset;
    unsigned char value;
  } single[] = {{24, 1},      {25, 0},      {96, 1},   {669, 1},  {668, 0}, {670, 0},    {904, 0},
                {1000, 0x00}, {1001, 0x01}, {1002, 0}, {1003, 0}, {20, 0},  {640 + 4, 0}};
  // Bytes are compared singly because a four-byte read would mix in the neighbours. At 1000 the
  // low byte comes first: 0x00 + 0x01 * 256 = 256.
  for (const auto& c : single) EXPECT_EQ(bytes[c.offset], c.value) << "offset " << c.offset;
}

TEST_F(NpcSpawn, DefinitionSpawnWithoutNamesOrAKnownClass) {
  // With no ids there is nothing to draw from, and a remainder by the list's size would divide by
  // zero; the spawn must leave the pilot name empty instead.
  pilotNameIds.clear();
  // The first two values are the ship and its loadout, checked at the end, and the last is the
  // class that selects the state graph: 2 gives "GUNBOAT", while 7 and -1 fall back to "FIGHTER".
  npcDefByName[L"odd"] = NpcDef{CreateID("ge_fighter"), CreateID("ge_loadout"), kPirateGroup, 0, 0, 7};
  npcDefByName[L"negative"] = NpcDef{1, 2, kPirateGroup, 0, 0, -1};
  npcDefByName[L"gunboat"] = NpcDef{1, 2, kPirateGroup, 0, 0, 2};
  static const struct {
    const wchar_t* name;
    const char* graph;
  } cases[] = {
      {L"odd", "FIGHTER"}, {L"negative", "FIGHTER"}, {L"gunboat", "GUNBOAT"}, {L"unknown", "FIGHTER"}};
  for (const auto& c : cases) {
    NpcSpawnRequest request;
    request.npcName = c.name;
    const uint id = spawnNpc(kSystem, false, std::move(request));
    EXPECT_EQ(sim::world().aiStates.back().stateGraph, c.graph);
    const sim::ReputationState* rep = sim::reputation(sim::ship(id)->reputation);
    EXPECT_EQ(rep->pilotName.resourceID(), 0u);
    EXPECT_TRUE(rep->pilotName.parts().empty());
    EXPECT_FALSE(npcStates.at(id).missionNpc);
  }
  // Ships are recorded in spawn order, so the front is "odd", the first case, and the back is
  // "unknown", the last.
  const auto& odd = sim::world().createdShips.front().info;
  EXPECT_EQ(odd.iShipArchetype, CreateID("ge_fighter"));
  EXPECT_EQ(odd.iLoadout, CreateID("ge_loadout"));
  // An unknown name spawns the all-zero definition.
  EXPECT_EQ(sim::world().createdShips.back().info.iShipArchetype, 0u);
}

// The four names read twice (as two loads append them) still leave every
// class outside 0 to 3 on "FIGHTER".
TEST_F(NpcSpawn, AClassOutsideZeroToThreeFliesFighterWhateverTheListHolds) {
  // SetUp has added the names once already, so the list now holds eight. A check against the
  // list's size alone would let class 7 through to the second "CRUISER".
  addStateGraphNames();
  static const struct {
    int npcClass;
    const char* graph;
  } cases[] = {{3, "CRUISER"}, {4, "FIGHTER"}, {5, "FIGHTER"}, {7, "FIGHTER"}, {-1, "FIGHTER"}};
  for (const auto& c : cases) EXPECT_STREQ(stateGraphNameOf(c.npcClass), c.graph) << c.npcClass;
}

TEST_F(NpcSpawn, MissionSpawnWithoutArchetypeUsesTheDefinition) {
  npcDefByName[L"named"] = NpcDef{CreateID("ge_fighter"), CreateID("ge_loadout"), kPirateGroup, 0, 0, 3};
  NpcSpawnRequest request = missionRequest({0, 0, 0});
  // Without the optional archetype a mission ship must take ship, loadout and class from the
  // definition named in npcName; class 3 shows as "CRUISER".
  request.archetype.reset();
  request.npcName = L"named";
  spawnNpc(kSystem, true, std::move(request));
  EXPECT_EQ(sim::world().createdShips.back().info.iShipArchetype, CreateID("ge_fighter"));
  EXPECT_EQ(sim::world().aiStates.back().stateGraph, "CRUISER");
}

// Adds nothing to the fixture; it gives the registry tests a suite name of their own with the same
// setup.
class NpcRegistry : public NpcSpawn {};

TEST_F(NpcRegistry, PruneForgetsVanishedShipsNamingOnlyMissionShips) {
  const uint mission = spawnNpc(kSystem, true, missionRequest({0, 0, 0}));
  const uint other = spawnNpc(kSystem, false, NpcSpawnRequest{});
  const uint staying = spawnNpc(kSystem, true, missionRequest({0, 0, 0}));
  // Erased straight from the world, without onNpcDestroyed, so that only the prune can notice the
  // loss.
  sim::world().ships.erase(mission);
  sim::world().ships.erase(other);
  const std::size_t before = sim::transcript().consoleText().size();
  pruneNpcStates();
  EXPECT_EQ(sim::transcript().consoleText().substr(before), "SERVER NPC removed from npcStates\n");
  EXPECT_EQ(npcStates.count(mission), 0u);
  EXPECT_EQ(npcStates.count(other), 0u);
  EXPECT_EQ(npcStates.count(staying), 1u);
  // A second prune finds no entry for the lost ships any more, so the message must not appear
  // again.
  pruneNpcStates();
  EXPECT_EQ(sim::transcript().consoleText().substr(before), "SERVER NPC removed from npcStates\n");
}

// Prune after prune over a large registry beside ships it does not know: each
// prune forgets exactly the ships gone since the last one.
TEST_F(NpcRegistry, EachPruneForgetsTheShipsGoneSinceAndKeepsTheRest) {
  constexpr uint kShips = 2000;
  std::vector<uint> ids;
  for (uint i = 0; i < kShips; ++i) ids.push_back(spawnNpc(kSystem, false, NpcSpawnRequest{}));
  // These 50 ships stay in the world but leave the registry. A prune that walks the world's ships
  // must neither trip over them nor add them.
  for (uint i = 0; i < 50; ++i) npcStates.erase(spawnNpc(kSystem, false, NpcSpawnRequest{}));
  // The empty rounds prove that a prune with nothing gone drops nothing, also directly after one
  // that did. The others take the first ship, the last, some out of order and a run of neighbours.
  static const struct {
    std::vector<std::size_t> gone;  // indexes into ids, taken from the world before the prune
  } rounds[] = {{{}}, {{0}}, {{}}, {{kShips - 1, 7, 1234}}, {{}}, {{}}, {{1, 2, 3, 4, 5}}};
  std::set<uint> alive(ids.begin(), ids.end());
  for (std::size_t round = 0; round < std::size(rounds); ++round) {
    for (const std::size_t index : rounds[round].gone) {
      sim::world().ships.erase(ids[index]);
      alive.erase(ids[index]);
    }
    pruneNpcStates();
    std::set<uint> kept;
    for (const auto& [id, state] : npcStates) kept.insert(id);
    // Comparing whole sets catches both an entry forgotten too early and one kept too long.
    EXPECT_EQ(kept, alive) << "round " << round;
  }
}

TEST_F(NpcRegistry, DestroyedMissionShipIsNamedOnceAndForgotten) {
  const uint mission = spawnNpc(kSystem, true, missionRequest({0, 0, 0}));
  const uint other = spawnNpc(kSystem, false, NpcSpawnRequest{});
  onNpcDestroyed(other);
  onNpcDestroyed(mission);
  onNpcDestroyed(mission);
  onNpcDestroyed(424242);
  // The whole console text is compared, so the non-mission ship, the repeated report and the
  // unknown id must all have stayed silent, and so must the spawning.
  EXPECT_EQ(sim::transcript().consoleText(), "SERVER NPC died\n");
  EXPECT_TRUE(npcStates.empty());
}

}  // namespace
