// Active missions kept in the database: what a new life of the plugin reads
// back (every field of the accepted records, the wave progress started
// afresh), and stored missions whose game data is gone.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "missions/mission_state.h"
#include "missions/stored_missions.h"
#include "platform/game.h"
#include "sample_db_test.h"

namespace {

// Also appears in brackets in the expected console lines below, so the two must change together.
const std::string kCharfile = "f1";

// The line of `good` in the market of `base`, as the catalogue has it.
MarketGoodEntry marketLine(const char* base, const char* good) {
  BaseMarket market;
  EXPECT_TRUE(findMarketForBase(baseById.at(CreateID(base)), market));
  for (const MarketGoodEntry& entry : market.goods)
    if (entry.nickname == good) return entry;
  // Marks the test as failed but carries on with an empty entry: the fatal assertions of
  // GoogleTest cannot be used in a function that returns a value.
  ADD_FAILURE() << good << " is not sold at " << base;
  return {};
}

// A gold delivery from Li01_01_Base to Ku01_02_Base, half delivered, with a
// value of its own in every field.
TradeMission goldDelivery() {
  TradeMission mission;
  // Taken from the loaded catalogue, not written out here, because expectSame also compares the
  // level, reputation, stock limits and price of the line.
  mission.good = marketLine("Li01_01_Base", "commodity_gold");
  mission.destinationBaseId = CreateID("Ku01_02_Base");
  mission.destinationSystemId = CreateID("Ku01");
  mission.destinationBaseNickname = "Ku01_02_Base";
  mission.jumps = 3;
  mission.reward = 102488;
  mission.amount = 117;
  // Negative, so the round trip shows that the sign survives. It is also below the amount of 117,
  // so the mission is not dropped as already delivered when it is read back.
  mission.delivered = -5;
  mission.offeringBaseId = CreateID("Li01_01_Base");
  return mission;
}

// A PvE mission in the middle of its second wave, every field set.
PveMission secondWave() {
  PveMission mission;
  // The non-ASCII letter tests the text encoding on the way to the database and back. The name
  // also differs from the "Alice" passed to missionsWithStored, so a holder name filled in from
  // that argument would be noticed.
  mission.holderName = L"Ålice";
  mission.kind = "KILL";
  // The values mix a large, a plain and a very small number. They are compared exactly later, so a
  // column that rounds, or that turns 1.0e-7 into 0, fails the test.
  mission.position = {-34000.5f, 0.25f, 1.0e-7f};
  // Gives the nine elements different values, from 0.1 at [0][0] to 0.9 at [2][2]. For example,
  // [1][2] is 0.1 * (3 + 2 + 1) = 0.6 and [2][1] is 0.8, so swapped rows and columns show up.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mission.orientation.data[i][j] = 0.1f * static_cast<float>(3 * i + j + 1);
  mission.systemId = CreateID("Li01");
  mission.npcArchetype = {"pi_ash_loadout_d19", "pi_fighter", "pilot_pirate_ace", "FIGHTER", "d19",
                          "class_fighter"};
  mission.enemyFaction = "pi_ash_grp";
  // Set, like wavesSpawned below, to something other than what a new life starts with; otherwise
  // the test could not tell a reset from a value that was never touched.
  mission.triggered = true;
  mission.triggerDistance = 1500.0;
  mission.npcsPerWave = 6;
  mission.wavesSpawned = 1;
  mission.waves = 2;
  mission.reward = 275000;
  mission.offeringBaseId = CreateID("Li01_01_Base");
  return mission;
}

// The plugin as just loaded again: nothing in memory, nothing read yet.
void newLife() {
  // Clears memory only and leaves the database row alone, so the next missionsWithStored has to go
  // to the database. Without this the tests could pass on what memory still holds.
  resetMissionState();
  resetStoredMissions();
}

// Checks field by field so that a failure names the field that was lost. A field added to
// TradeMission needs a line here, or its loss goes unnoticed.
void expectSame(const TradeMission& got, const TradeMission& want) {
  EXPECT_EQ(got.good.nickname, want.good.nickname);
  EXPECT_EQ(got.good.level, want.good.level);
  EXPECT_EQ(got.good.reputation, want.good.reputation);
  EXPECT_EQ(got.good.minStock, want.good.minStock);
  EXPECT_EQ(got.good.maxStock, want.good.maxStock);
  EXPECT_EQ(got.good.notForMissions, want.good.notForMissions);
  EXPECT_EQ(got.good.priceMultiplier, want.good.priceMultiplier);
  EXPECT_EQ(got.destinationBaseId, want.destinationBaseId);
  EXPECT_EQ(got.destinationSystemId, want.destinationSystemId);
  EXPECT_EQ(got.destinationBaseNickname, want.destinationBaseNickname);
  EXPECT_EQ(got.jumps, want.jumps);
  EXPECT_EQ(got.reward, want.reward);
  EXPECT_EQ(got.amount, want.amount);
  EXPECT_EQ(got.delivered, want.delivered);
  EXPECT_EQ(got.offeringBaseId, want.offeringBaseId);
}

using StoredMissionsTest = SampleDbTest;

TEST_F(StoredMissionsTest, NewLifeGetsEveryFieldBackAndStartsTheWavesAgain) {
  CharacterMissions& missions = missionsFor(kCharfile);
  missions.activeTrade = goldDelivery();
  missions.activePve = secondWave();
  keepTradeMission(kCharfile, missions.activeTrade);
  keepPveMission(kCharfile, missions.activePve);
  newLife();

  // The name given here is the one that console lines about dropped missions use; the holder name
  // comes from the row.
  const CharacterMissions* back = missionsWithStored(kCharfile, L"Alice");
  ASSERT_NE(back, nullptr);
  expectSame(back->activeTrade, goldDelivery());
  const PveMission& pve = back->activePve;
  const PveMission want = secondWave();
  EXPECT_EQ(pve.holderName, want.holderName);
  EXPECT_EQ(pve.kind, want.kind);
  EXPECT_EQ(pve.position.x, want.position.x);
  EXPECT_EQ(pve.position.y, want.position.y);
  EXPECT_EQ(pve.position.z, want.position.z);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(pve.orientation.data[i][j], want.orientation.data[i][j]) << i << j;
  EXPECT_EQ(pve.systemId, want.systemId);
  EXPECT_EQ(pve.npcArchetype.loadout, want.npcArchetype.loadout);
  EXPECT_EQ(pve.npcArchetype.ship_archetype, want.npcArchetype.ship_archetype);
  EXPECT_EQ(pve.npcArchetype.pilot, want.npcArchetype.pilot);
  EXPECT_EQ(pve.npcArchetype.state_graph, want.npcArchetype.state_graph);
  EXPECT_EQ(pve.npcArchetype.level, want.npcArchetype.level);
  EXPECT_EQ(pve.npcArchetype.npc_class, want.npcArchetype.npc_class);
  EXPECT_EQ(pve.enemyFaction, want.enemyFaction);
  // Stored as true with one wave spawned, but expected back as false and 0: the mission waits for
  // its trigger again and starts from the first wave.
  EXPECT_FALSE(pve.triggered);
  EXPECT_EQ(pve.triggerDistance, want.triggerDistance);
  EXPECT_EQ(pve.npcsPerWave, want.npcsPerWave);
  EXPECT_EQ(pve.wavesSpawned, 0);
  EXPECT_EQ(pve.waves, want.waves);
  EXPECT_EQ(pve.reward, want.reward);
  EXPECT_EQ(pve.offeringBaseId, want.offeringBaseId);
  // An empty console shows that neither mission was dropped while being read.
  EXPECT_EQ(console(), "");
}

TEST_F(StoredMissionsTest, EndedMissionsLeaveTheStore) {
  keepTradeMission(kCharfile, goldDelivery());
  keepPveMission(kCharfile, secondWave());
  // An empty mission clears only its own half of the row, so the PvE half must still be there.
  // Once the second half is cleared as well, the whole row goes.
  keepTradeMission(kCharfile, TradeMission{});
  EXPECT_EQ(sql("SELECT trade_good, pve_holder FROM vexa_active_missions"),
            std::vector<std::string>{" | Ålice"});
  keepPveMission(kCharfile, PveMission{});
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_active_missions"), "0");
  newLife();
  // Null stands for a character with nothing stored. A row with one mission dropped and the other
  // kept gives a non-null result instead, as the next test expects.
  EXPECT_EQ(missionsWithStored(kCharfile, L"Alice"), nullptr);
  EXPECT_EQ(console(), "");
}

TEST_F(StoredMissionsTest, MissionWhoseGameDataIsGoneIsDroppedWithALine) {
  // Each case spoils one of the two missions and expects the other to survive, so an empty side in
  // `left` marks the dropped one.
  static const struct {
    const char* change;  // SQL on the stored row
    const char* line;    // the console line
    const char* left;    // trade_good | pve_holder of the row afterwards
  } cases[] = {
      {"trade_good = 'commodity_unheard_of'",
       "Stored trade mission of Alice (f1) dropped: commodity_unheard_of is not sold at Li01_01_Base any "
       "more",
       " | Ålice"},
      {"trade_offering_base_id = 7",
       "Stored trade mission of Alice (f1) dropped: commodity_gold is not sold at base 7 any more",
       " | Ålice"},
      {"trade_destination_base_id = 7",
       "Stored trade mission of Alice (f1) dropped: the destination base Ku01_02_Base is gone", " | Ålice"},
      {"pve_system_id = 7", "Stored PvE mission of Alice (f1) dropped: the system 7 is gone",
       "commodity_gold | "},
      // Accepted where no enemy was found: no wave could spawn its ships.
      {"pve_enemy_faction = '', pve_loadout = '', pve_ship_archetype = ''",
       "Stored PvE mission of Alice (f1) dropped: its wave ships cannot be spawned (archetype \"\", loadout "
       "\"\", "
       "faction \"\")",
       "commodity_gold | "},
      {"pve_loadout = ''",
       "Stored PvE mission of Alice (f1) dropped: its wave ships cannot be spawned (archetype "
       "\"pi_fighter\", "
       "loadout "
       "\"\", faction \"pi_ash_grp\")",
       "commodity_gold | "},
      {"pve_enemy_faction = 'no_such_grp'",
       "Stored PvE mission of Alice (f1) dropped: its wave ships cannot be spawned (archetype "
       "\"pi_fighter\", "
       "loadout "
       "\"pi_ash_loadout_d19\", faction \"no_such_grp\")",
       "commodity_gold | "},
      // Completed, but the row's clearing was lost: paid already, never again.
      {"trade_delivered = 117",
       "Stored trade mission of Alice (f1) dropped: its 117 units were delivered already", " | Ålice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Every case starts from a new row, since the drop in the case before has already cleared half
    // of the old one.
    exec("DELETE FROM vexa_active_missions");
    keepTradeMission(kCharfile, goldDelivery());
    keepPveMission(kCharfile, secondWave());
    // Needs no WHERE, because the row just written is the only one in the table.
    exec(std::string("UPDATE vexa_active_missions SET ") + c.change);
    newLife();
    // Ensures that the count below sees only what this read prints.
    clearOutput();
    const CharacterMissions* back = missionsWithStored(kCharfile, L"Alice");
    ASSERT_NE(back, nullptr);
    // The expected good is the text before " |": "commodity_gold | " gives "commodity_gold", while
    // " | Ålice" gives an empty string, which matches a dropped trade mission.
    EXPECT_EQ(isEmpty(back->activeTrade) ? "" : back->activeTrade.good.nickname,
              std::string(c.left).substr(0, std::string(c.left).find(" |")));
    // Exactly one line is allowed, so a drop reported twice fails as well.
    EXPECT_EQ(occurrences(console(), c.line), 1) << console();
    // The drop has to reach the database too, or the same mission would be read and reported again
    // in the next life.
    EXPECT_EQ(sql("SELECT trade_good, pve_holder FROM vexa_active_missions"),
              std::vector<std::string>{c.left});
  }
}

TEST_F(StoredMissionsTest, StoredMissionsAreReadOnceInALife) {
  keepTradeMission(kCharfile, goldDelivery());
  newLife();
  // This call does the one read of this life and puts the delivery in memory.
  ASSERT_NE(missionsWithStored(kCharfile, L"Alice"), nullptr);
  // A completion whose forgetting failed must not come back in the same life.
  missionsFor(kCharfile).activeTrade = {};
  // Only memory was cleared, so the row still holds the gold delivery. A second read would bring
  // it back, and with it a mission that could be paid twice.
  EXPECT_TRUE(isEmpty(missionsWithStored(kCharfile, L"Alice")->activeTrade));
}

}  // namespace
