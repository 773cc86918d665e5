// PvePayPresentOnly: a completed PvE mission pays only the members who were
// in the holder's group at its last wave and are in its system at the end;
// PvePayInSpaceOnly: only those in space in its system at the end.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "common/guards.h"
#include "common/player.h"
#include "db_test.h"
#include "game/world.h"
#include "missions/mission_state.h"
#include "missions/pve_presence.h"
#include "missions/pve_waves.h"
#include "npc/npc_registry.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

using testing_support::enterSpace;

// Plays a two-wave mission held by Alice, with Bob as the other player, and checks whom its
// completion pays under the two guards. giveMission stores the mission, pveWaveTick spawns a wave
// or completes the mission, and destroyWave clears the field so that the next tick can go on. With
// pvePayPresentOnly the group is noted on the tick that spawns the last wave, while a member's
// place counts on the tick that pays. Group changes and moves therefore have to sit between the
// right ticks.
class PvePayPresent : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    tree_ = std::make_unique<testing_support::FixtureTree>();
    system_ = sim::systemByNickname("Li01")->info->id;
    enterSpace(1, "alice", L"Alice");
    enterSpace(2, "bob", L"Bob");
    sim::fly(1, {0, 0, 0});
  }
  void TearDown() override {
    tree_.reset();
    DbTest::TearDown();
  }

  enum class Where { SpaceHere, DockedHere, SpaceElsewhere, DockedElsewhere };

  // Bob in space in Li01, then where the case puts him.
  void placeBob(Where where) const {
    // The case before may have left Bob docked, without a ship, or in Li02. He is launched first
    // and then brought back to Li01, so that every placement starts from the same place.
    if (sim::world().clients[2].shipID == 0) sim::launch(2);
    if (sim::world().clients[2].systemID != system_) sim::jump(2, "Li01");
    switch (where) {
      case Where::SpaceHere:
        break;
      case Where::DockedHere:
        sim::dock(2, "Li01_01_Base");
        break;
      case Where::SpaceElsewhere:
        sim::jump(2, "Li02");
        break;
      case Where::DockedElsewhere:
        sim::jump(2, "Li02");
        sim::dock(2, "Li02_01_Base");
        break;
    }
  }

  // Alice's mission: two waves of one ship for 100,000 credits each.
  void giveMission() const {
    PveMission m;
    m.holderName = L"Alice";
    m.kind = "KILL";
    m.systemId = system_;
    m.npcArchetype = NpcShipArch{"li_fighter_loadout", "li_elite", "", "FIGHTER", "d4", ""};
    m.enemyFaction = "li_p_grp";
    m.npcsPerWave = 1;
    // Two waves leave a moment between the first and the last one in which Bob can still join in
    // time.
    m.waves = 2;
    m.reward = 100000;
    missionsFor(characterFileOf(L"Alice")).activePve = m;
  }
  static bool active() { return !isEmpty(missionsFor(characterFileOf(L"Alice")).activePve); }
  static void destroyWave() {
    // Loops over a copy, because removing a ship also drops its entry from npcStates and would
    // invalidate the iterator. It removes every registered NPC, not only those of one mission.
    for (const auto& [id, state] : std::map<uint, NpcState>(npcStates.begin(), npcStates.end()))
      sim::removeShip(id);
  }
  static int cash(const std::wstring& name) { return sim::character(name)->cash; }

  uint system_ = 0;

 private:
  std::unique_ptr<testing_support::FixtureTree> tree_;
};

TEST_F(PvePayPresent, WhoIsPaidByGroupAtTheLastWaveAndPlaceAtTheEnd) {
  // When Bob is in Alice's group, relative to the tick that spawns the last wave.
  // LeavesAfterLastWave starts out like AtStart.
  enum class Joins { AtStart, BeforeLastWave, AfterLastWave, LeavesAfterLastWave };
  static const struct {
    const char* name;
    bool guard;        // PvePayPresentOnly
    // The two guards are independent: with only this one on, joining after the last wave is still
    // paid, but being docked in the system is not.
    bool inSpaceOnly;  // PvePayInSpaceOnly
    Joins joins;
    Where where;
    bool bobPaid;
  } cases[] = {
      {"off: in another system", false, false, Joins::AtStart, Where::SpaceElsewhere, true},
      {"off: joined after the last wave", false, false, Joins::AfterLastWave, Where::DockedElsewhere, true},
      {"on: fought along", true, false, Joins::AtStart, Where::SpaceHere, true},
      {"on: joined for the last wave", true, false, Joins::BeforeLastWave, Where::SpaceHere, true},
      {"on: docked in the system", true, false, Joins::AtStart, Where::DockedHere, true},
      {"on: flew off to another system", true, false, Joins::AtStart, Where::SpaceElsewhere, false},
      {"on: docked in another system", true, false, Joins::AtStart, Where::DockedElsewhere, false},
      {"on: joined after the last wave", true, false, Joins::AfterLastWave, Where::SpaceHere, false},
      {"on: left the group after the last wave", true, false, Joins::LeavesAfterLastWave, Where::SpaceHere,
       false},
      {"on, in space only: fought along", true, true, Joins::AtStart, Where::SpaceHere, true},
      {"on, in space only: docked in the system", true, true, Joins::AtStart, Where::DockedHere, false},
      {"on, in space only: joined after the last wave", true, true, Joins::AfterLastWave, Where::SpaceHere,
       false},
      {"in space only: joined after the last wave", false, true, Joins::AfterLastWave, Where::SpaceHere,
       true},
      {"in space only: docked in the system", false, true, Joins::AtStart, Where::DockedHere, false},
      {"in space only: in another system", false, true, Joins::AtStart, Where::SpaceElsewhere, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetPluginRegistries();
    guards.pvePayPresentOnly = c.guard;
    guards.pvePayInSpaceOnly = c.inSpaceOnly;
    placeBob(Where::SpaceHere);
    // Puts Bob in a group of his own, which undoes the grouping with Alice left by the case
    // before.
    sim::formGroup({2});
    if (c.joins == Joins::AtStart || c.joins == Joins::LeavesAfterLastWave) sim::formGroup({1, 2});
    giveMission();
    pveWaveTick();  // the first wave
    // The last moment to join in time: the next tick spawns the second and last wave.
    if (c.joins == Joins::BeforeLastWave) sim::formGroup({1, 2});
    destroyWave();
    pveWaveTick();  // the last wave
    // If the last wave were not out, the final tick below would spawn it and pay nobody, so the
    // case stops here.
    ASSERT_EQ(missionsFor(characterFileOf(L"Alice")).activePve.wavesSpawned, 2);
    // From here on the noted group is fixed. A change now affects only the group as it stands at
    // the payout.
    if (c.joins == Joins::AfterLastWave) sim::formGroup({1, 2});
    if (c.joins == Joins::LeavesAfterLastWave) sim::formGroup({2});
    placeBob(c.where);
    destroyWave();
    // Read just before the paying tick, because the cash adds up from case to case.
    const int alice = cash(L"Alice");
    const int bob = cash(L"Bob");
    pveWaveTick();
    EXPECT_FALSE(active());
    EXPECT_EQ(cash(L"Alice"), alice + 100000) << "the holder is always there";
    EXPECT_EQ(cash(L"Bob"), bob + (c.bobPaid ? 100000 : 0));
    // Completion drops the note, and cases without pvePayPresentOnly must leave none either.
    EXPECT_EQ(lastWaveNotesKept(), 0u);
  }
}

// Follows the count of notes through a mission's life: 0 after the first wave, 1 once the last
// wave is out, and 0 again on the first tick after the mission was cleared.
TEST_F(PvePayPresent, ANoteLivesOnlyWhileItsMissionIsAtTheLastWave) {
  guards.pvePayPresentOnly = true;
  giveMission();
  pveWaveTick();
  EXPECT_EQ(lastWaveNotesKept(), 0u) << "not yet at the last wave";
  destroyWave();
  pveWaveTick();
  EXPECT_EQ(lastWaveNotesKept(), 1u);
  missionsFor(characterFileOf(L"Alice")).activePve = {};  // cleared
  pveWaveTick();
  EXPECT_EQ(lastWaveNotesKept(), 0u);
  giveMission();  // a new one, not at its last wave: an old note would be gone
  pveWaveTick();
  EXPECT_EQ(lastWaveNotesKept(), 0u);
}

}  // namespace
