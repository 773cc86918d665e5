// The ship-destroyed handler's first rules, which need no database.
#include <gtest/gtest.h>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "progression/kill_rewards.h"

namespace {

class KillRewards : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is global, so it is emptied before the entry is added and again in TearDown;
    // otherwise entries would leak between tests.
    sim::reset();
    resetPlugin();
    npcStates[77] = {77, true, "owner", 5};
    // The same id, 77, links this ship to the registry entry above.
    npc = sim::makeShipObject(77);
  }
  void TearDown() override { resetPlugin(); }

  // The pointer is borrowed from npc and valid only while npc lives.
  CShip* ship() { return static_cast<CShip*>(npc->game.get()); }
  std::unique_ptr<sim::SimObject> npc;
};

TEST_F(KillRewards, OnlyTheKillFlagOneCounts) {
  DamageList blow;
  blow.cause = DC_GUN;
  for (uint flag : {0u, 2u}) handleShipDestroyed(&blow, ship(), flag);
  EXPECT_EQ(sim::transcript().consoleText(), "");
  // The entry surviving shows that flags 0 and 2 skip the cleanup too, not just the messages.
  EXPECT_EQ(npcStates.size(), 1u);
}

TEST_F(KillRewards, NpcWithoutCauseIsStillForgotten) {
  DamageList blow;  // no cause recorded
  handleShipDestroyed(&blow, ship(), 1);
  EXPECT_EQ(sim::transcript().consoleText(), "a npc was killed\nSERVER NPC died\n");
  EXPECT_TRUE(npcStates.empty());
}

TEST_F(KillRewards, NpcKilledByAnNpc) {
  DamageList blow;
  blow.cause = DC_GUN;
  blow.inflictorID = 12345;  // no player flies it
  handleShipDestroyed(&blow, ship(), 1);
  EXPECT_EQ(sim::transcript().consoleText(), "a npc was killed\nby an npc\nSERVER NPC died\n");
}

TEST_F(KillRewards, XpPerNpcByLevel) {
  static const struct {
    int level;
    int xp;
  } cases[] = {{0, 50}, {6, 50}, {7, 100}, {8, 150}, {10, 250}};
  // The cases fit 50 up to level 6 and 50 more for each level above: level 10 gives 50 + 4 * 50 =
  // 250.
  for (const auto& c : cases) EXPECT_EQ(npcKillXp(c.level), c.xp) << c.level;
}

}  // namespace
