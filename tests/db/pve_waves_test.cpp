// PvE mission waves played out by the timer: the trigger distance, waves held
// back by the mission's own wave ships, the holder away, and the payment of
// the group on completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/player.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db_test.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "missions/mission_commands.h"
#include "missions/mission_state.h"
#include "missions/pve_waves.h"
#include "npc/npc_config.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

using testing_support::enterSpace;

// Calls pveWaveTick by hand and checks what each tick does to missions, ships, cash, XP, chat and
// console. A test writes a mission straight into activePve, places the holder, and ticks; one tick
// triggers the mission, holds it, spawns the next wave or completes it. Removing ships changes
// nothing by itself, as the next wave or the payment comes only with the following tick. The
// simulated world keeps its list of created ships and its transcript growing, so tests compare
// against a size taken beforehand.
class PveWaves : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    tree_ = std::make_unique<testing_support::FixtureTree>();
    addStateGraphNames();
    system_ = sim::systemByNickname("Li01")->info->id;
    enterSpace(1, "alice", L"Alice");
  }
  void TearDown() override {
    tree_.reset();
    DbTest::TearDown();
  }

  // An accepted board mission of the character: `waves` waves of `ships`.
  PveMission mission(const std::wstring& holder, int ships, int waves, int reward = 100000) const {
    // The defaults describe a mission that can be spawned, at the origin of Li01. Tests change
    // single fields to get the other cases.
    PveMission m;
    m.holderName = holder;
    m.kind = "KILL";
    m.position = {0, 0, 0};
    m.systemId = system_;
    m.npcArchetype = NpcShipArch{"li_fighter_loadout", "li_elite", "", "FIGHTER", "d4", ""};
    m.enemyFaction = "li_p_grp";
    m.npcsPerWave = ships;
    m.waves = waves;
    m.reward = reward;
    return m;
  }
  // Returns a reference to the stored state, so assigning to its activePve changes what the next
  // tick works on.
  static CharacterMissions& missionsOf(const std::wstring& name) {
    return missionsFor(characterFileOf(name));
  }

  // The live wave ships spawned for the character.
  static std::vector<uint> waveShips(const std::wstring& name) {
    // Selects by owner, not by mission, so ships left over from a cleared mission of the same
    // character are included. The ids are sorted, which makes two results comparable.
    const std::string file = characterFileOf(name);
    std::vector<uint> ids;
    for (const auto& [id, state] : npcStates)
      if (state.missionNpc && state.owner == file) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Works on a list of ids taken earlier, so no loop runs over npcStates while the removals change
  // it.
  static void removeAll(const std::vector<uint>& ids) {
    for (uint id : ids) sim::removeShip(id);
  }
  // Counts every ship ever created; removing one does not lower it. Three waves of five give 15
  // even when none is left.
  static std::size_t created() { return sim::world().createdShips.size(); }
  static int cash(const std::wstring& name) { return sim::character(name)->cash; }

  // The chat lines a client received from index `from` on.
  static std::vector<std::string> chat(uint client, std::size_t from) {
    // Tests store the transcript's size before a tick and pass it as `from`, which leaves out the
    // lines of earlier steps.
    std::vector<std::string> lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "chat " + std::to_string(client)))
      lines.push_back(e->text);
    return lines;
  }

  uint system_ = 0;

 private:
  std::unique_ptr<testing_support::FixtureTree> tree_;
};

TEST_F(PveWaves, FirstWaveAtTheTriggerDistanceAndNotBeyond) {
  // The limit is a straight-line distance of 1500 and includes the limit itself. (900, 0, 1200) is
  // exactly 1500 away, as 810,000 + 1,440,000 = 2,250,000, and triggers. (0, 1100, 1100) stays
  // below 1500 on each axis but is about 1556 away, so it does not.
  static const struct {
    Vector ship;
    std::size_t spawned;
  } cases[] = {{{900.0f, 0.0f, 1200.0f}, 3},
               {{1500.0f, 0.0f, 0.0f}, 3},
               {{1500.1f, 0.0f, 0.0f}, 0},
               {{0.0f, 1100.0f, 1100.0f}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ship.x << "," << c.ship.y << "," << c.ship.z);
    // Clears the mission and the registered wave ships of the case before; otherwise waveShips
    // would count those too.
    resetPluginRegistries();
    missionsOf(L"Alice").activePve = mission(L"Alice", 3, 2);
    sim::fly(1, c.ship);
    const std::size_t before = created();
    pveWaveTick();
    EXPECT_EQ(created() - before, c.spawned);
    EXPECT_EQ(waveShips(L"Alice").size(), c.spawned);
    const PveMission& active = missionsOf(L"Alice").activePve;
    EXPECT_EQ(active.triggered, c.spawned != 0);
    EXPECT_EQ(active.wavesSpawned, c.spawned != 0 ? 1 : 0);
  }
}

TEST_F(PveWaves, WaveShipsAreHostileToTheHolderAndAnnounced) {
  missionsOf(L"Alice").activePve = mission(L"Alice", 2, 1);
  // The holder is 1500 away from the mission point at the origin. This tells apart ships placed
  // beside her, at x of 1400 or more, and ships placed at the mission point.
  sim::fly(1, {900.0f, 0.0f, 1200.0f});
  const std::size_t from = sim::transcript().size();
  clearOutput();
  pveWaveTick();
  const std::string line =
      "NPC gespawnt: Alice Position: 900.000000,0.000000,1200.000000 Loadout: "
      "li_fighter_loadout Fraktion: li_p_grp\n";
  // One pair of lines per ship, the reputation change first, so two ships give the pair twice.
  EXPECT_EQ(console(), "Reputation geändert für Alice\n" + line + "Reputation geändert für Alice\n" + line);
  const auto& changes = sim::world().attitudeChanges;
  ASSERT_EQ(changes.size(), 2u);
  const std::vector<uint> ships = waveShips(L"Alice");
  // Pairs the changes, which are in spawn order, with ids sorted upwards. This fits as long as a
  // later ship gets a higher id.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(changes[i].from, sim::ship(ships[i])->reputation);
    EXPECT_EQ(changes[i].to, sim::world().clients[1].reputation);
    EXPECT_FLOAT_EQ(changes[i].attitude, -0.9f);
  }
  // The ships are placed next to the holder, not at the mission point.
  for (uint id : ships) EXPECT_GE(sim::ship(id)->position.x, 900.0f + 500.0f);
  EXPECT_TRUE(chat(1, from).empty());
}

// With no ships there is nothing to wait for, so every tick may go on to the next wave. The count
// must still rise by one per tick and not run through all three waves at once.
TEST_F(PveWaves, AnEmptyWaveIsSpawnedOncePerTick) {
  missionsOf(L"Alice").activePve = mission(L"Alice", 0, 3);
  sim::fly(1, {10, 0, 10});
  pveWaveTick();
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 1);
  pveWaveTick();
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 2);
  EXPECT_EQ(created(), 0u);
}

TEST_F(PveWaves, ThreeWavesOfFiveCompleteOnTheTickAfterTheLastShipIsGone) {
  missionsOf(L"Alice").activePve = mission(L"Alice", 5, 3, 250000);
  sim::fly(1, {100, 0, 100});
  const int cashBefore = cash(L"Alice");
  // Each round takes two ticks: the first spawns five ships, the second finds one of them alive
  // and must change nothing. The created count therefore reads 5, 10 and 15, twice each.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    pveWaveTick();
    EXPECT_EQ(created(), static_cast<std::size_t>(5 * round));
    const std::vector<uint> ships = waveShips(L"Alice");
    ASSERT_EQ(ships.size(), 5u);
    // One ship left alive holds the next wave back.
    removeAll({ships.begin(), ships.end() - 1});
    pveWaveTick();
    EXPECT_EQ(created(), static_cast<std::size_t>(5 * round));
    EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, round);
    EXPECT_FALSE(isEmpty(missionsOf(L"Alice").activePve));
    // Removed only after the checks, so that the next tick, in the following round or after the
    // loop, finds the wave gone.
    sim::removeShip(ships.back());
  }
  // Taken after the rounds, so the chat compared below holds only the lines of the completing
  // tick.
  const std::size_t from = sim::transcript().size();
  pveWaveTick();
  EXPECT_EQ(created(), 15u);
  EXPECT_TRUE(isEmpty(missionsOf(L"Alice").activePve));
  EXPECT_EQ(chat(1, from), (std::vector<std::string>{"Mission successfully completed! Reward: 250000",
                                                     "Earned 500 XP! Current XP: 500"}));
  EXPECT_EQ(cash(L"Alice"), cashBefore + 250000);
  // A further tick must not pay the finished mission again.
  pveWaveTick();
  EXPECT_EQ(cash(L"Alice"), cashBefore + 250000);
}

// Both missions are in the same system and served by the same ticks, so their ships are in the
// registry together. Each step clears the ships of one holder and checks that only this holder's
// mission moves on.
TEST_F(PveWaves, EachMissionWaitsForItsOwnWaveShipsOnly) {
  enterSpace(2, "bob", L"Bob");
  missionsOf(L"Alice").activePve = mission(L"Alice", 2, 2);
  missionsOf(L"Bob").activePve = mission(L"Bob", 2, 2);
  sim::fly(1, {0, 0, 0});
  sim::fly(2, {100, 0, 0});
  pveWaveTick();
  ASSERT_EQ(waveShips(L"Alice").size(), 2u);
  ASSERT_EQ(waveShips(L"Bob").size(), 2u);
  // Bob's first wave is gone, Alice's is not: his second comes all the same.
  removeAll(waveShips(L"Bob"));
  pveWaveTick();
  EXPECT_EQ(missionsOf(L"Bob").activePve.wavesSpawned, 2);
  EXPECT_EQ(waveShips(L"Bob").size(), 2u);
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 1);
  // Alice's second wave comes beside Bob's, and his completion does not wait for hers.
  removeAll(waveShips(L"Alice"));
  pveWaveTick();
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 2);
  // Bob's second and last wave is now gone while two ships of Alice are still there, so this tick
  // completes his mission alone.
  removeAll(waveShips(L"Bob"));
  pveWaveTick();
  EXPECT_TRUE(isEmpty(missionsOf(L"Bob").activePve));
  EXPECT_EQ(waveShips(L"Alice").size(), 2u);
  EXPECT_FALSE(isEmpty(missionsOf(L"Alice").activePve));
}

TEST_F(PveWaves, TheShipsOfAClearedMissionHoldNobodyBack) {
  enterSpace(2, "bob", L"Bob");
  missionsOf(L"Alice").activePve = mission(L"Alice", 2, 2);
  missionsOf(L"Bob").activePve = mission(L"Bob", 1, 2);
  sim::fly(1, {0, 0, 0});
  sim::fly(2, {100, 0, 0});
  pveWaveTick();
  const std::vector<uint> leftBehind = waveShips(L"Alice");
  ASSERT_EQ(leftBehind.size(), 2u);
  // Only the mission is cleared. Both ships stay registered under Alice's file, so waiting by
  // owner would block her next mission for good.
  clearActiveMission(1);  // her ships stay in space
  ASSERT_TRUE(isEmpty(missionsOf(L"Alice").activePve));

  removeAll(waveShips(L"Bob"));
  pveWaveTick();
  EXPECT_EQ(missionsOf(L"Bob").activePve.wavesSpawned, 2);

  // Nor do they hold back the next mission of their own holder, wave or completion.
  missionsOf(L"Alice").activePve = mission(L"Alice", 1, 2);
  pveWaveTick();
  // Two ships left behind plus the one of the new mission's first wave.
  ASSERT_EQ(waveShips(L"Alice").size(), 3u);
  // The newest ship is the one just spawned for Alice, as Bob's second ship is still alive and
  // holds his mission. The two ships left behind stay in space on purpose.
  removeAll({sim::world().createdShips.back().id});
  pveWaveTick();
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 2);
  removeAll({sim::world().createdShips.back().id});
  pveWaveTick();
  EXPECT_TRUE(isEmpty(missionsOf(L"Alice").activePve));
  // Only the ships of the cleared mission remain, so the new mission ran through both waves and
  // ended beside them.
  EXPECT_EQ(waveShips(L"Alice"), leftBehind);
}

// A mission whose wave ships the game cannot be given (no archetype, no
// loadout, no faction it knows) spawns nothing and ends at the trigger, unpaid.
TEST_F(PveWaves, AMissionWhoseShipsCannotBeSpawnedEndsUnpaid) {
  // The first four cases each spoil one part and keep the others usable, so every part is shown to
  // be enough on its own to end the mission. The last one spoils all three.
  static const struct {
    const char* archetype;
    const char* loadout;
    const char* faction;
  } cases[] = {{"", "li_fighter_loadout", "li_p_grp"},
               {"li_elite", "", "li_p_grp"},
               {"li_elite", "li_fighter_loadout", ""},
               {"li_elite", "li_fighter_loadout", "no_such_grp"},
               {"", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.archetype << "/" << c.loadout << "/" << c.faction);
    resetPluginRegistries();
    PveMission m = mission(L"Alice", 3, 2);
    m.npcArchetype.ship_archetype = c.archetype;
    m.npcArchetype.loadout = c.loadout;
    m.enemyFaction = c.faction;
    missionsOf(L"Alice").activePve = m;
    sim::fly(1, {0, 0, 0});
    // Compared after both ticks, so neither the ending nor the tick after it may pay anything.
    const int cashBefore = cash(L"Alice");
    const std::size_t createdBefore = created();
    clearOutput();
    const std::size_t from = sim::transcript().size();
    pveWaveTick();
    EXPECT_EQ(created(), createdBefore);
    EXPECT_TRUE(isEmpty(missionsOf(L"Alice").activePve));
    EXPECT_EQ(chat(1, from), std::vector<std::string>{
                                 "PvE mission ended: its enemy ships cannot be spawned. No reward is paid."});
    EXPECT_EQ(console(),
              "VEXA: the PvE mission of Alice ends unpaid: its wave ships cannot be spawned "
              "(archetype \"" +
                  std::string(c.archetype) + "\", loadout \"" + c.loadout + "\", faction \"" + c.faction +
                  "\")\n");
    // The mission is already gone, so a second tick must not try to spawn again.
    pveWaveTick();
    EXPECT_EQ(created(), createdBefore);
    EXPECT_EQ(cash(L"Alice"), cashBefore);
  }
}

TEST_F(PveWaves, TheMissionWaitsWhileTheHolderIsDockedOrElsewhere) {
  missionsOf(L"Alice").activePve = mission(L"Alice", 1, 2);
  sim::fly(1, {0, 0, 0});
  pveWaveTick();
  // With the wave gone, only the holder's absence can hold back the second one.
  removeAll(waveShips(L"Alice"));
  sim::dock(1, "Li01_01_Base");
  pveWaveTick();
  pveWaveTick();
  EXPECT_EQ(created(), 1u);
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 1);
  sim::launch(1);
  // In space again but in the wrong system: having a ship is not enough to get the next wave.
  sim::jump(1, "Li02");
  pveWaveTick();
  EXPECT_EQ(created(), 1u);
  sim::jump(1, "Li01");
  pveWaveTick();  // back in the system, anywhere: the next wave comes
  EXPECT_EQ(created(), 2u);
  EXPECT_EQ(missionsOf(L"Alice").activePve.wavesSpawned, 2);
}

// The reward is not split: Bob gets the full 300000, and Alice gets 300000 plus 20000 for her
// skill level 2, so 320000. Bob has no skills saved, and her bonus does not carry over to him.
TEST_F(PveWaves, EveryMemberIsPaidTheWholeRewardWithHisOwnBonus) {
  enterSpace(2, "bob", L"Bob");
  sim::formGroup({1, 2});
  SkillLevels alice;
  alice.charfile = characterFileOf(L"Alice");
  alice.pvekillreward = 2;
  saveSkills(alice);
  const uint base = sim::baseByNickname("Li01_01_Base")->info->iBaseID;
  CharacterMissions& missions = missionsOf(L"Alice");
  PveMission first = mission(L"", 1, 1, 111);
  PveMission taken = mission(L"Alice", 1, 1, 300000);
  // Links the mission to the board it was taken from, so that completion can remove the offer
  // there.
  taken.offeringBaseId = base;
  PveMission third = mission(L"", 1, 3, 333);
  // The board holds a copy of the taken mission between two open offers. Removing the wrong entry
  // would show in the rewards 111 and 333 checked at the end.
  missions.pveOffers[base] = {first, taken, third};
  missions.activePve = taken;
  const int aliceBefore = cash(L"Alice");
  const int bobBefore = cash(L"Bob");

  sim::fly(1, {0, 0, 0});
  pveWaveTick();
  ASSERT_EQ(waveShips(L"Alice").size(), 1u);
  // One ship but two changes: it is made hostile to each of the two group members.
  EXPECT_EQ(sim::world().attitudeChanges.size(), 2u);
  removeAll(waveShips(L"Alice"));
  const std::size_t from = sim::transcript().size();
  pveWaveTick();

  EXPECT_EQ(chat(1, from),
            (std::vector<std::string>{"Additional 20000 Credits earned from PvE Kill Reward Skill Level 2.",
                                      "Mission successfully completed! Reward: 320000",
                                      "Earned 500 XP! Current XP: 500"}));
  EXPECT_EQ(chat(2, from), (std::vector<std::string>{"Mission successfully completed! Reward: 300000",
                                                     "Earned 500 XP! Current XP: 500"}));
  EXPECT_EQ(cash(L"Alice"), aliceBefore + 320000);
  EXPECT_EQ(cash(L"Bob"), bobBefore + 300000);
  EXPECT_EQ(getXp(characterFileOf(L"Bob")), 500);
  // The offer behind the taken one moves up from PVE3 to PVE2.
  const std::vector<PveMission>& board = missions.pveOffers.at(base);
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0].reward, 111);
  EXPECT_EQ(board[1].reward, 333);
  EXPECT_TRUE(isEmpty(missions.activePve));
}

TEST_F(PveWaves, ASkillReadFailingHalfWayPaysNobodyUntilEveryoneCanBePaid) {
  enterSpace(2, "bob", L"Bob");
  sim::formGroup({1, 2});
  // Reading Bob's skills fails while the view is in place; Alice's succeeds.
  exec("RENAME TABLE skills TO skills_data");
  // Bob needs a row here, as the failing expression is worked out per row; without one his read
  // would succeed with zeros. Alice has none and reads zeros.
  exec("INSERT INTO skills_data (charfile) VALUES ('" + characterFileOf(L"Bob") + "')");
  // The view takes over the name skills. For Bob's row pvekillreward is a subquery that yields two
  // rows where one value is needed, which the database refuses with an error.
  exec("CREATE VIEW skills AS SELECT charfile, tradecreditsboost, autotradewaypoint, IF(charfile = '" +
       characterFileOf(L"Bob") +
       "', (SELECT 1 UNION SELECT 2), pvekillreward) AS pvekillreward, waypointbot "
       "FROM skills_data");
  missionsOf(L"Alice").activePve = mission(L"Alice", 1, 1, 5000);
  const int aliceBefore = cash(L"Alice");
  const int bobBefore = cash(L"Bob");
  sim::fly(1, {0, 0, 0});
  pveWaveTick();
  removeAll(waveShips(L"Alice"));
  // The wave is gone, so both ticks try to complete the mission and fail at Bob's skills. Alice
  // must not be paid before that, and the mission has to stay active for another try.
  pveWaveTick();
  pveWaveTick();
  EXPECT_EQ(cash(L"Alice"), aliceBefore);
  EXPECT_EQ(cash(L"Bob"), bobBefore);
  EXPECT_FALSE(isEmpty(missionsOf(L"Alice").activePve));

  // The view has to go first, since the table cannot take its name back while the view holds it.
  exec("DROP VIEW skills");
  exec("RENAME TABLE skills_data TO skills");
  // The retry pays each member once. 5000 credits and 500 XP in total show that the failed ticks
  // had handed out nothing.
  pveWaveTick();
  EXPECT_EQ(cash(L"Alice"), aliceBefore + 5000);
  EXPECT_EQ(cash(L"Bob"), bobBefore + 5000);
  EXPECT_EQ(getXp(characterFileOf(L"Alice")), 500);
  EXPECT_TRUE(isEmpty(missionsOf(L"Alice").activePve));
}

}  // namespace
