// Every payout of the plugin stops at the cash limit of 2,147,483,647: a
// trade reward, a PvE reward, the NPC kill bonus and a bounty, paid to a
// player one credit below, exactly at and one credit past the limit. The
// player learns what could not be paid; a bounty keeps its unpaid rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "common/payout.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/store_memory.h"
#include "frame/plugin.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "missions/mission_state.h"
#include "missions/pve_waves.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "sample_db_test.h"
#include "server/server.h"
#include "unit/sample_server.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

constexpr uint kAlice = 1;  // receives every payout
constexpr uint kBob = 2;    // carries the bounties
constexpr int kTradeReward = 50000;
constexpr int kPveReward = 100000;
constexpr int kKillBonusLevel = 5;  // PVE3: 5000 credits per NPC, 50000 on a PvE reward
constexpr int kPvePaid = kPveReward + kKillBonusLevel * kPveRewardBonusPerLevel;
constexpr int kBounty = 2001000;

uint ship(uint client) {
  return sim::world().clients[client].shipID;
}

class CreditLimit : public SampleDbTest {
 protected:
  void SetUp() override {
    SampleDbTest::SetUp();
    SampleServer::play(kAlice, "alice", L"Alice");  // at Li01_01_Base
    SampleServer::play(kBob, "bob", L"Bob");
    exec("INSERT INTO skills (charfile, pvekillreward) VALUES ('" + aliceFile() + "', " +
         std::to_string(kKillBonusLevel) + ")");
  }

  static std::string aliceFile() { return characterFileOf(L"Alice"); }
  static void inSpace(uint client) {
    if (ship(client) == 0) sim::launch(client);
  }

  // A trade mission of one gold unit to the base where Alice is docked,
  // completed by selling that unit.
  static void tradeReward() {
    if (ship(kAlice) != 0) sim::dock(kAlice, "Li01_01_Base");
    TradeMission gold;
    gold.good.nickname = "commodity_gold";
    gold.destinationBaseId = CreateID("Li01_01_Base");
    gold.destinationSystemId = CreateID("Li01");
    gold.jumps = 1;
    gold.reward = kTradeReward;
    gold.amount = 1;
    missionsFor(aliceFile()).activeTrade = gold;
    sim::activeCharacter(kAlice)->cargo[CreateID("commodity_gold")] = 1;
    sim::sell(kAlice, "commodity_gold", 1);
  }
  // Alice's PvE mission with its only wave gone.
  static void pveReward() {
    PveMission done;
    done.holderName = L"Alice";
    done.kind = "KILL";
    done.systemId = CreateID("Li01");
    done.enemyFaction = "li_p_grp";
    done.waves = 1;
    done.wavesSpawned = 1;
    done.triggered = true;
    done.reward = kPveReward;
    missionsFor(aliceFile()).activePve = done;
    EXPECT_TRUE(checkPveCompletion(aliceFile()));
  }
  // Alice destroys an NPC ship.
  static void killBonus() {
    inSpace(kAlice);
    const uint npc = sim::placeNpc(sim::world().clients[kAlice].systemID, Vector{0, 0, 0}, "li_n_grp");
    sim::destroyShip(npc, ship(kAlice), DC_GUN);
  }
  // Alice destroys Bob, who carries a bounty.
  void bountyPayout() const {
    inSpace(kAlice);
    inSpace(kBob);
    exec("DELETE FROM bountyhunt");
    exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('" + characterFileOf(L"Bob") + "', " +
         std::to_string(kBounty) + ", 'Bob')");
    sim::destroyShip(ship(kBob), ship(kAlice), DC_GUN);
  }
};

TEST_F(CreditLimit, EveryPayoutStopsAtTheLimit) {
  constexpr int64_t L = kCashLimit;
  constexpr int kKillBonus = kKillBonusLevel * 1000;
  enum Kind { kTrade, kPve, kKill, kBountyPayout };
  static const struct {
    Kind kind;
    int64_t cash;       // Alice's cash before the payout
    int64_t paid;       // what the plugin adds
    int64_t overLimit;  // what could not be paid
  } cases[] = {
      {kTrade, L - kTradeReward - 1, kTradeReward, 0},
      {kTrade, L - kTradeReward, kTradeReward, 0},
      {kTrade, L - kTradeReward + 1, kTradeReward - 1, 1},
      {kPve, L - kPvePaid - 1, kPvePaid, 0},
      {kPve, L - kPvePaid, kPvePaid, 0},
      {kPve, L - kPvePaid + 1, kPvePaid - 1, 1},
      {kKill, L - kKillBonus - 1, kKillBonus, 0},
      {kKill, L - kKillBonus, kKillBonus, 0},
      {kKill, L - kKillBonus + 1, kKillBonus - 1, 1},
      {kBountyPayout, L - kBounty - 1, kBounty, 0},
      {kBountyPayout, L - kBounty, kBounty, 0},
      {kBountyPayout, L - kBounty + 1, kBounty - 1, 1},
      {kBountyPayout, 2'147'000'000, 483'647, 1'517'353},
      {kBountyPayout, L, 0, kBounty},
  };
  const std::function<void()> payouts[] = {tradeReward, pveReward, killBonus, [this] { bountyPayout(); }};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", cash " << c.cash);
    sim::setCash(kAlice, static_cast<int>(c.cash));
    const std::size_t from = sim::transcript().size();
    payouts[c.kind]();
    Lines paid;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "cash")) paid.push_back(e->text);
    const Lines expected =
        c.paid > 0 ? Lines{"Alice +" + std::to_string(c.paid) + " = " + std::to_string(c.cash + c.paid)}
                   : Lines{};
    EXPECT_EQ(paid, expected);
    // (The sale that completes a trade mission adds its own price afterwards.)
    if (c.kind != kTrade) {
      EXPECT_EQ(sim::character(L"Alice")->cash, c.cash + c.paid);
    }
    const Lines chat = SampleServer::chat(kAlice, from);
    const std::string limitLine =
        "Credit limit reached: " + std::to_string(c.overLimit) + " Credits could not be paid.";
    EXPECT_EQ(std::count(chat.begin(), chat.end(), limitLine), c.overLimit > 0 ? 1 : 0);
    EXPECT_EQ(std::count_if(chat.begin(), chat.end(),
                            [](const std::string& line) { return line.rfind("Credit limit", 0) == 0; }),
              c.overLimit > 0 ? 1 : 0);
    if (c.kind == kBountyPayout) {
      EXPECT_EQ(getBountyCredits(characterFileOf(L"Bob")), c.overLimit) << "the rest stays on the carrier";
      EXPECT_EQ(hasBounty(characterFileOf(L"Bob")), c.overLimit > 0);
    }
  }
}

// The limit line comes after the line that names the payment.
TEST_F(CreditLimit, ThePlayerReadsTheRestAfterThePayment) {
  sim::setCash(kAlice, static_cast<int>(kCashLimit - 10));
  std::size_t from = sim::transcript().size();
  tradeReward();
  EXPECT_EQ(SampleServer::chat(kAlice, from), (Lines{"Mission completed! Reward: 50000 Credits.",
                                                     "Credit limit reached: 49990 Credits could not be paid.",
                                                     "Earned 1000 XP! Current XP: 1000"}));
  sim::setCash(kAlice, static_cast<int>(kCashLimit));
  from = sim::transcript().size();
  bountyPayout();
  EXPECT_EQ(SampleServer::chat(kAlice, from),
            (Lines{"Earned 500 XP! Current XP: 1500", "Payed 0Credits",
                   "Credit limit reached: 2001000 Credits could not be paid."}));
}

// The payment itself: nothing for no amount, and more than one cash change can
// carry when the cash is below 0.
TEST_F(CreditLimit, PaymentsOfNothingAndPastOneCashChange) {
  static const struct {
    int cash;
    int64_t amount;
    int64_t paid;
    int64_t overLimit;
  } cases[] = {
      {100, 0, 0, 0},
      {100, -50, 0, 0},
      {-1000, kCashLimit + 1000, kCashLimit + 1000, 0},
      {-1000, kCashLimit + 5000, kCashLimit + 1000, 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cash << " + " << c.amount);
    sim::setCash(kAlice, c.cash);
    const std::size_t from = sim::transcript().size();
    EXPECT_EQ(payCredits(kAlice, c.amount), c.paid);
    EXPECT_EQ(sim::character(L"Alice")->cash, c.cash + c.paid);
    const Lines chat = SampleServer::chat(kAlice, from);
    const Lines expected =
        c.overLimit > 0
            ? Lines{"Credit limit reached: " + std::to_string(c.overLimit) + " Credits could not be paid."}
            : Lines{};
    EXPECT_EQ(chat, expected);
  }
}

}  // namespace
