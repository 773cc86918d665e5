// "/enc": an encounter for the player's group where he is, on the sample
// universe: the faction by place, the group's numbers, the pay and the route.
#include <gtest/gtest.h>

#include <memory>

#include "common/guards.h"
#include "common/player.h"
#include "frame/commands.h"
#include "gamedata/factions.h"
#include "gamedata/universe.h"
#include "missions/encounter_command.h"
#include "missions/encounter_cooldown.h"
#include "missions/mission_state.h"
#include "platform/game.h"
#include "sample_server.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

class Encounter : public testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<SampleServer>(); }
  void TearDown() override { server_.reset(); }

  // Returns a reference to the stored mission, not a copy, so a test that keeps it sees later
  // changes.
  static const PveMission& active(const std::wstring& name) {
    return missionsFor(characterFileOf(name)).activePve;
  }
  // Types the command and returns the chat lines it caused for that client. An encounter that
  // starts says nothing, so an empty result means success; a refusal also counts as a handled
  // command.
  static Lines enc(uint client) {
    const std::size_t from = sim::transcript().size();
    EXPECT_TRUE(dispatchUserCommand(client, L"/enc"));
    return SampleServer::chat(client, from);
  }
  static std::size_t routes() { return sim::world().routes.size(); }
  // The pay of one member for the drawn numbers.
  static int pay(int ships, int waves) {
    // Dividing by 5.0 keeps the fraction; an integer division would give 0 for fewer than five
    // waves. For 5 ships and 1 wave: (0.625 + 0.2) * 250000 + 200000 = 406250.
    return static_cast<int>((ships * 0.125 + waves / 5.0) * 250000.0 + 200000.0);
  }

  std::unique_ptr<SampleServer> server_;
};

}  // namespace

TEST_F(Encounter, DockedTheBaseOwnersEnemiesComeWithoutOrientation) {
  SampleServer::play(1, "alice", L"Alice");  // Li01_01_Base, owned by li_n_grp
  const std::size_t before = routes();
  EXPECT_EQ(enc(1), Lines{});
  const PveMission& m = active(L"Alice");
  EXPECT_EQ(m.holderName, L"Alice");
  EXPECT_EQ(m.kind, "");
  EXPECT_EQ(m.offeringBaseId, 0u);
  EXPECT_EQ(m.systemId, CreateID("Li01"));
  EXPECT_FALSE(m.enemyFaction.empty());
  // The enemy is picked by the reputation that the base owner's faction has for it, which must lie
  // below -0.5.
  EXPECT_LT(factionByNickname["li_n_grp"].reps[m.enemyFaction], -0.5f);
  // A docked player has no ship in space to take an orientation from, so the matrix stays zero.
  for (const auto& row : m.orientation.data)
    for (float value : row) EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(m.position.y, 0.0f);
  EXPECT_EQ(m.triggerDistance, 1500.0);
  EXPECT_FALSE(m.triggered);
  EXPECT_EQ(m.wavesSpawned, 0);
  // The numbers are drawn at random, so the test checks their ranges and derives the expected pay
  // from what was drawn.
  EXPECT_GE(m.npcsPerWave, 5);
  EXPECT_LE(m.npcsPerWave, 8);
  EXPECT_GE(m.waves, 1);
  EXPECT_LE(m.waves, 5);
  EXPECT_EQ(m.reward, pay(m.npcsPerWave, m.waves)) << "alone: a group of one";
  EXPECT_EQ(routes(), before + 1) << "the route to the encounter";

  // The second try is refused and must not send the route again.
  EXPECT_EQ(enc(1), Lines{"Sie haben bereits eine aktive Mission."});
  EXPECT_EQ(routes(), before + 1);
}

TEST_F(Encounter, InSpaceTheShipsOrientationIsKept) {
  SampleServer::play(1, "alice", L"Alice");
  sim::launch(1);
  sim::ShipState& ship = sim::world().ships[sim::world().clients[1].shipID];
  // Two unusual values in different rows show that the ship's own matrix is taken over.
  ship.orientation.data[0][1] = 0.5f;
  ship.orientation.data[2][2] = -1.0f;
  EXPECT_EQ(enc(1), Lines{});
  const PveMission& m = active(L"Alice");
  EXPECT_EQ(m.orientation.data[0][1], 0.5f);
  EXPECT_EQ(m.orientation.data[2][2], -1.0f);
  EXPECT_EQ(m.systemId, CreateID("Li01"));
}

// In space the system decides whether an encounter is possible; docked in the same system, the
// owner of the base does.
TEST_F(Encounter, NoneInSpaceOfASystemWithoutPve) {
  SampleServer::play(1, "alice", L"Alice");
  sim::launch(1);
  sim::jump(1, "Bw01");
  const std::size_t before = routes();
  EXPECT_EQ(enc(1), Lines{"No PVE Mission available."});
  EXPECT_TRUE(isEmpty(active(L"Alice")));
  EXPECT_EQ(routes(), before);
  // Docked there, the base's owner decides.
  sim::dock(1, "Bw01_01_Base");
  EXPECT_EQ(enc(1), Lines{});
  EXPECT_FALSE(isEmpty(active(L"Alice")));
}

// Docked at a base without an owner, or whose owner's enemies fly no ship that
// can be spawned, no encounter starts.
TEST_F(Encounter, NoneAgainstAnEnemyWhoseShipsCannotBeSpawned) {
  SampleServer::play(1, "alice", L"Alice");
  std::vector<SystemObjectDef>& objects = objectsBySystem[CreateID("Li01")];
  // The universe data is global and changed in place, so this copy is needed to put it back. The
  // checks before that are EXPECTs, which do not end the test, so a failed one still reaches the
  // restoring line.
  const std::vector<SystemObjectDef> asTheyWere = objects;
  for (SystemObjectDef& object : objects)
    if (object.base == "Li01_01_Base") object.reputation.clear();
  const std::size_t before = routes();
  EXPECT_EQ(enc(1), Lines{"No PVE Mission available."});
  EXPECT_TRUE(isEmpty(active(L"Alice")));
  EXPECT_EQ(routes(), before);

  objects = asTheyWere;
  const auto fighters = bestFighterByAffiliation;
  // Leaves each faction its fighter but without a loadout, which makes the ship one that cannot be
  // spawned.
  for (auto& [faction, ship] : bestFighterByAffiliation) ship.loadout.clear();
  EXPECT_EQ(enc(1), Lines{"No PVE Mission available."});
  EXPECT_TRUE(isEmpty(active(L"Alice")));

  bestFighterByAffiliation = fighters;
  EXPECT_EQ(enc(1), Lines{});
  EXPECT_FALSE(active(L"Alice").npcArchetype.loadout.empty());
  EXPECT_EQ(routes(), before + 1);
}

// Ships and waves are both multiplied by the size of the group, but the reward is three times the
// pay for the undivided draw. A draw of 5 ships and 1 wave gives 15 ships, 3 waves and 3 * 406250
// = 1218750.
TEST_F(Encounter, AGroupOfThreeGetsThreeTimesTheDraw) {
  for (uint client : {1u, 2u, 3u}) {
    SampleServer::play(client, "pilot" + std::to_string(client), L"Pilot" + std::to_wstring(client));
    sim::launch(client);
  }
  sim::formGroup({1, 2, 3});
  const std::size_t before = routes();
  EXPECT_EQ(enc(1), Lines{});
  const PveMission& m = active(L"Pilot1");
  // These are ASSERTs because the divisions below recover the draw only if nothing remains.
  ASSERT_EQ(m.npcsPerWave % 3, 0);
  ASSERT_EQ(m.waves % 3, 0);
  const int ships = m.npcsPerWave / 3, waves = m.waves / 3;
  EXPECT_GE(ships, 5);
  EXPECT_LE(ships, 8);
  EXPECT_GE(waves, 1);
  EXPECT_LE(waves, 5);
  EXPECT_EQ(m.reward, 3 * pay(ships, waves));
  EXPECT_EQ(routes(), before + 3) << "every member in the system is routed";
  EXPECT_TRUE(isEmpty(active(L"Pilot2"))) << "only the one who typed holds it";
}

TEST_F(Encounter, PayForTheDrawnNumbers) {
  static const struct {
    int ships, waves, reward;
  } cases[] = {{5, 1, 406250}, {8, 5, 700000}, {6, 3, 537500}, {7, 2, 518750}};
  SampleServer::play(1, "alice", L"Alice");
  for (const auto& c : cases) {
    missionsFor(characterFileOf(L"Alice")).activePve = {};
    // Calls startEncounter directly to fix the ships and waves that "/enc" would draw.
    ASSERT_TRUE(startEncounter(1, {100, 0, 200}, {}, CreateID("Li01"), c.ships, c.waves, "li_n_grp"));
    const PveMission& m = active(L"Alice");
    EXPECT_EQ(m.reward, c.reward) << c.ships << " x " << c.waves;
    EXPECT_EQ(m.npcsPerWave, c.ships);
    EXPECT_EQ(m.waves, c.waves);
    EXPECT_EQ(m.position.x, 100.0f);
    EXPECT_EQ(m.position.z, 200.0f);
  }
}

// The seconds left are rounded up: 1001 ms after the start 298.999 s remain and 299 is shown, and
// at 299001 ms the last 0.999 s shows as 1. At exactly 300000 ms the wait is over.
TEST_F(Encounter, TheCooldownCountsInWholeSecondsFromTheLastStart) {
  static const struct {
    unsigned cooldown;
    mstime after;       // milliseconds after the start
    const char* reply;  // nullptr: it starts
  } cases[] = {
      {0, 0, nullptr},
      {300, 0, "Encounter not available yet. Try again in 300 seconds."},
      {300, 1, "Encounter not available yet. Try again in 300 seconds."},
      {300, 1000, "Encounter not available yet. Try again in 299 seconds."},
      {300, 1001, "Encounter not available yet. Try again in 299 seconds."},
      {300, 299'001, "Encounter not available yet. Try again in 1 seconds."},
      {300, 300'000, nullptr},
  };
  SampleServer::play(1, "alice", L"Alice");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cooldown << " s, " << c.after << " ms");
    // The previous row ends with a started encounter; its mission or its wait would make the first
    // start of this row fail.
    resetPluginRegistries();
    guards.encounterCooldown = c.cooldown;
    const mstime start = timeInMS();
    ASSERT_EQ(enc(1), Lines{});
    // Without this the tries below would meet the active mission once the wait is over.
    missionsFor(characterFileOf(L"Alice")).activePve = {};  // done or cleared
    sim::advanceTime(c.after);
    const std::size_t before = routes();
    if (!c.reply) {
      EXPECT_EQ(enc(1), Lines{});
      continue;
    }
    EXPECT_EQ(enc(1), Lines{c.reply});
    EXPECT_TRUE(isEmpty(active(L"Alice"))) << "a refused try starts nothing";
    EXPECT_EQ(routes(), before);
    // The refusal did not start the wait again.
    sim::advanceTime(start + 300'000 - timeInMS());
    EXPECT_EQ(enc(1), Lines{});
  }
}

TEST_F(Encounter, AStartThatFailsBeginsNoCooldown) {
  guards.encounterCooldown = 300;
  SampleServer::play(1, "alice", L"Alice");
  sim::launch(1);
  sim::jump(1, "Bw01");
  EXPECT_EQ(enc(1), Lines{"No PVE Mission available."});
  sim::dock(1, "Bw01_01_Base");
  EXPECT_EQ(enc(1), Lines{}) << "no wait after the failed try";
  // The mission just started is still active, yet the reply names the wait, so the cooldown is
  // checked before the active mission.
  EXPECT_EQ(enc(1), Lines{"Encounter not available yet. Try again in 300 seconds."});
  missionsFor(characterFileOf(L"Alice")).activePve.holderName = L"Alice";
  // With the wait over, the active mission is what refuses the next try.
  sim::advanceTime(300'000);
  EXPECT_EQ(enc(1), Lines{"Sie haben bereits eine aktive Mission."});
  missionsFor(characterFileOf(L"Alice")).activePve = {};
  EXPECT_EQ(enc(1), Lines{}) << "no wait after the refusal for the active mission";
}

TEST_F(Encounter, TheCooldownIsPerCharacterAndOnlyRunningOnesAreKept) {
  guards.encounterCooldown = 300;
  SampleServer::play(1, "alice", L"Alice");
  SampleServer::play(2, "bob", L"Bob");
  EXPECT_EQ(enc(1), Lines{});
  EXPECT_EQ(enc(2), Lines{}) << "Alice's wait is hers";
  EXPECT_EQ(encounterCooldownsKept(), 2u);
  // Both waits end here. Only Bob's is asked for, but Alice's must not be kept either.
  sim::advanceTime(300'000);
  EXPECT_EQ(encounterSecondsLeft(characterFileOf(L"Bob")), 0u);
  EXPECT_EQ(encounterCooldownsKept(), 0u);
  guards.encounterCooldown = 0;
  // Her mission from the first start is still active and would refuse this one.
  missionsFor(characterFileOf(L"Alice")).activePve = {};
  EXPECT_EQ(enc(1), Lines{});
  EXPECT_EQ(encounterCooldownsKept(), 0u) << "nothing is kept with the guard off";
}
