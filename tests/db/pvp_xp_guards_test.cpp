// The guards on the XP of player kills: PvpXpSameGroup and PvpXpCooldown take
// only the XP; the kill still counts and a bounty is still paid.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/guards.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db_test.h"
#include "game/world.h"
#include "output/transcript.h"
#include "progression/kill_rewards.h"
#include "progression/pvp_xp_guards.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

// Sends player kills through handleShipDestroyed and checks what the killer gets when the two XP
// guards are set. Three players in space take the parts of killer and victim, and sim::advanceTime
// moves the clock that the cooldown runs on. XP and kill counts are read back from the store,
// while the transcript shows which chat lines a kill caused. Cooldown windows, groups and stored
// XP outlast a kill, so the table-driven test resets them for each case.
class PvpXpGuards : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    tree_ = std::make_unique<testing_support::FixtureTree>();
    const wchar_t* names[] = {L"Alice", L"Bob", L"Carol"};
    for (uint client = 1; client <= 3; ++client) {
      sim::login(client, "pilot" + std::to_string(client));
      sim::createCharacter(client, names[client - 1], "PLAYER_PVP");
      sim::selectCharacter(client, names[client - 1]);
      sim::launch(client);
    }
  }
  void TearDown() override {
    tree_.reset();
    DbTest::TearDown();
  }

  // Client `killer`'s blow destroys client `victim`'s ship.
  static void kill(uint killer, uint victim) {
    // The blow names the killer's ship as its source, which is how the kill is credited to that
    // player. Both ships are looked up anew on every call.
    DamageList blow;
    blow.cause = DC_GUN;
    blow.inflictorID = sim::world().clients[killer].shipID;
    const uint ship = sim::world().clients[victim].shipID;
    handleShipDestroyed(&blow, static_cast<CShip*>(sim::ship(ship)->object->game.get()), 1);
  }
  static std::string file(uint client) { return activeCharacterFile(client); }
  std::string kills(uint client) const {
    return value("SELECT pvp FROM mp_kills WHERE charfile = '" + file(client) + "'");
  }

 private:
  std::unique_ptr<testing_support::FixtureTree> tree_;
};

TEST_F(PvpXpGuards, XpOfEachKillByTheGuards) {
  struct Kill {
    mstime after;  // milliseconds since the kill before
    uint victim;
    // A running total, not the gain: two equal values in a row mean that the later kill earned
    // nothing.
    int64_t xp;  // the killer's XP after it
  };
  // The cooldown is in seconds, the steps in milliseconds. In the third case the kills fall at 0,
  // 1000, 599,999, 600,000 and 600,001: the first earns, the next two do not, the fourth earns
  // again and the fifth does not. A kill without XP thus does not restart the window.
  static const struct {
    const char* name;
    bool sameGroupXp;
    unsigned cooldown;
    std::vector<Kill> kills;  // all by Alice, who is in a group with Bob
  } cases[] = {
      {"guards off", true, 0, {{0, 2, 500}, {0, 2, 1000}, {0, 3, 1500}, {1, 2, 2000}}},
      {"own group", false, 0, {{0, 2, 0}, {0, 3, 500}, {0, 2, 500}, {0, 3, 1000}}},
      {"cooldown from the last kill that earned",
       true,
       600,
       {{0, 3, 500}, {1000, 3, 500}, {598'999, 3, 500}, {1, 3, 1000}, {1, 3, 1000}}},
      {"cooldown per victim", true, 600, {{0, 3, 500}, {0, 2, 1000}, {0, 3, 1000}, {0, 2, 1000}}},
      {"both", false, 600, {{0, 2, 0}, {0, 3, 500}, {0, 2, 500}, {0, 3, 500}, {600'000, 3, 1000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetPluginRegistries();
    // XP adds up in this table, so it has to be empty for each case's totals to start from 0.
    exec("DELETE FROM mp_kills");
    sim::formGroup({1, 2});
    guards.pvpXpSameGroup = c.sameGroupXp;
    guards.pvpXpCooldown = c.cooldown;
    int counted = 0;
    int64_t xpBefore = 0;
    for (const Kill& k : c.kills) {
      sim::advanceTime(k.after);
      const std::size_t from = sim::transcript().size();
      kill(1, k.victim);
      ++counted;
      EXPECT_EQ(getXp(file(1)), k.xp) << "kill " << counted;
      // The XP line only for a kill that earned.
      EXPECT_EQ(sim::transcript().eventsFrom(from, "chat 1").size(), k.xp > xpBefore ? 1u : 0u)
          << "kill " << counted;
      // Kept for the next kill, whose XP line is expected only if the total rises.
      xpBefore = k.xp;
    }
    EXPECT_EQ(kills(1), std::to_string(counted)) << "every kill counts";
    sim::formGroup({2});
  }
}

// Both guards are on and the victim is in the killer's own group, so no XP is due. The bounty line
// must be the only chat line, and the kill and the death are still counted.
TEST_F(PvpXpGuards, AKillWithoutXpStillPaysTheBounty) {
  sim::formGroup({1, 2});
  guards.pvpXpSameGroup = false;
  guards.pvpXpCooldown = 600;
  const int cashBefore = sim::character(L"Alice")->cash;
  ASSERT_TRUE(kept(addBounty(file(2), "Bob", 7000)));
  const std::size_t from = sim::transcript().size();
  kill(1, 2);
  std::vector<std::string> lines;
  for (const sim::Event* e : sim::transcript().eventsFrom(from, "chat 1")) lines.push_back(e->text);
  EXPECT_EQ(lines, std::vector<std::string>{"Payed 7,000Credits"});
  EXPECT_EQ(sim::character(L"Alice")->cash, cashBefore + 7000);
  EXPECT_EQ(hasBounty(file(2)), false);
  EXPECT_EQ(getXp(file(1)), 0);
  EXPECT_EQ(kills(1), "1");
  EXPECT_EQ(value("SELECT pvp_deaths FROM mp_kills WHERE charfile = '" + file(2) + "'"), "1");
}

TEST_F(PvpXpGuards, OnlyRunningWindowsAreKept) {
  guards.pvpXpCooldown = 600;
  kill(1, 2);
  kill(1, 3);
  kill(3, 1);
  // One window for each pair of killer and victim: 1 on 2, 1 on 3 and 3 on 1.
  EXPECT_EQ(pvpXpCooldownsKept(), 3u);
  // Exactly 600 seconds, which is already enough for a window to have run out.
  sim::advanceTime(600'000);
  kill(2, 3);  // the next kill forgets the windows that ran out
  // Only the window of the kill just made, 2 on 3, is left.
  EXPECT_EQ(pvpXpCooldownsKept(), 1u);
  guards.pvpXpCooldown = 0;
  // With the cooldown off, the next kill drops even a window that had not run out yet.
  kill(2, 3);
  EXPECT_EQ(pvpXpCooldownsKept(), 0u);
}

}  // namespace
