// The ship-destroyed handler with the database out of reach: a failing store
// read ends the handling inside the handler, whoever calls it.
#include <gtest/gtest.h>

#include <memory>

#include "db_test.h"
#include "game/world.h"
#include "npc/npc_registry.h"
#include "progression/kill_rewards.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

class KillRewardsOffline : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    tree_ = std::make_unique<testing_support::FixtureTree>();
    sim::login(1, "alice");
    sim::createCharacter(1, L"Alice", "PLAYER_PVE");
    sim::selectCharacter(1, L"Alice");
    sim::launch(1);
    useClosedPort();
  }
  void TearDown() override {
    tree_.reset();
    DbTest::TearDown();
  }

 private:
  std::unique_ptr<testing_support::FixtureTree> tree_;
};

TEST_F(KillRewardsOffline, AnNpcKillWhoseRewardCannotBeReadEndsQuietlyAndKeepsTheNpc) {
  const uint npc = sim::placeNpc(sim::world().clients[1].systemID, Vector{0, 0, 0}, "li_n_grp");
  npcStates[npc] = {npc, true, "owner", 5};
  DamageList blow;
  blow.cause = DC_GUN;
  blow.inflictorID = sim::world().clients[1].shipID;
  clearOutput();
  EXPECT_NO_THROW(handleShipDestroyed(&blow, static_cast<CShip*>(sim::ship(npc)->object->game.get()), 1));
  EXPECT_EQ(npcStates.count(npc), 1u);  // forgotten at the next clean-up
  EXPECT_EQ(console().rfind("a npc was killed\nby a player\nSQLException: ", 0), 0u) << console();
}

}  // namespace
