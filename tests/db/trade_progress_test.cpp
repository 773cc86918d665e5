// Delivery of an accepted trade mission through the simulated server's trades:
// counting sales and purchases at the destination, the payment with the skill
// bonus, the experience, the boards afterwards, and a failed skill read.
#include <gtest/gtest.h>

#include "common/player.h"
#include "missions/mission_state.h"
#include "output/text.h"
#include "platform/game.h"
#include "sample_db_test.h"
#include "unit/alice_at_base.h"

namespace {

using testing_support::alice;
using testing_support::playAlice;
using testing_support::SampleServer;
using Lines = std::vector<std::string>;

class TradeProgress : public SampleDbTest {
 protected:
  void SetUp() override {
    SampleDbTest::SetUp();
    origin_ = playAlice();                    // Li01_01_Base
    destination_ = CreateID("Li01_02_Base");  // in the same system, Li01
    gold_ = CreateID("commodity_gold");
    sim::setCash(1, 10'000'000);
    sim::activeCharacter(1)->cargo[gold_] = 1000;
  }

  // Puts a gold delivery of `amount` to Li01_02_Base first on the board,
  // accepts it and flies to the destination.
  void acceptGold(int amount, int reward) {
    TradeMission gold;
    gold.good.nickname = "commodity_gold";
    gold.destinationBaseId = destination_;
    gold.destinationSystemId = CreateID("Li01");
    gold.destinationBaseNickname = "Li01_02_Base";
    gold.jumps = 1;
    gold.reward = reward;
    gold.amount = amount;
    gold.offeringBaseId = origin_;
    auto& offers = alice().tradeOffers[origin_];
    offers.insert(offers.begin(), gold);
    ASSERT_EQ(chatAfter([] { sim::say(1, L"/mission T1", 0x10001); }).size(), 1u);
    sim::launch(1);
    sim::dock(1, "Li01_02_Base");
  }

  template <typename Action>
  static Lines chatAfter(Action action) {
    const std::size_t from = sim::transcript().size();
    action();
    return SampleServer::chat(1, from);
  }
  static Lines sell(int count) {
    return chatAfter([&] { sim::sell(1, "commodity_gold", count); });
  }
  static Lines buy(int count) {
    return chatAfter([&] { sim::buy(1, "commodity_gold", count); });
  }
  // What HkAddCash paid Alice from transcript index `from` on.
  static Lines payments(std::size_t from) {
    Lines lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "cash")) lines.push_back(e->text);
    return lines;
  }
  std::string xp() const {
    return value("SELECT xp FROM mp_kills WHERE charfile = '" + characterFileOf(L"Alice") + "'");
  }

  uint origin_ = 0, destination_ = 0, gold_ = 0;
};

}  // namespace

TEST_F(TradeProgress, SalesCountPurchasesTakeBackAndTheAmountCompletes) {
  acceptGold(100, 50000);
  EXPECT_EQ(sell(40), Lines{"Goods delivered. Remaining: 60."});
  EXPECT_EQ(chatAfter([] { sim::say(1, L"/activemission", 0x10001); }),
            Lines{"Active Trade Mission: Transport 60 units of Gold to Port Lisle. Jumps: 1, Reward: 50,000 "
                  "Credits."});
  EXPECT_EQ(buy(10), Lines{"Goods purchased. Remaining delivery: 70."});
  const std::size_t from = sim::transcript().size();
  EXPECT_EQ(sell(70),
            (Lines{"Mission completed! Reward: 50000 Credits.", "Earned 1000 XP! Current XP: 1000"}));
  EXPECT_EQ(payments(from).size(), 1u);
  EXPECT_EQ(payments(from)[0].rfind("Alice +50000 = ", 0), 0u);
  EXPECT_EQ(xp(), "1000");
  EXPECT_TRUE(isEmpty(alice().activeTrade));
  // The next sale there counts for nothing.
  EXPECT_EQ(sell(5), Lines{});
  EXPECT_EQ(buy(5), Lines{});
}

TEST_F(TradeProgress, SurplusAndBuyingBackMoreThanDelivered) {
  acceptGold(100, 50000);
  EXPECT_EQ(sell(30), Lines{"Goods delivered. Remaining: 70."});
  // The 20 units bought beyond the delivered 30 must be sold again first.
  EXPECT_EQ(buy(50), Lines{"Goods purchased. Remaining delivery: 120."});
  EXPECT_EQ(alice().activeTrade.delivered, -20);
  EXPECT_EQ(sell(250).front(), "Mission completed! Reward: 50000 Credits.");
  EXPECT_TRUE(isEmpty(alice().activeTrade));
}

// Buying the good at the destination and selling it straight back (a base
// buys and sells at one price) brings nothing from elsewhere and pays nothing.
TEST_F(TradeProgress, GoodsBoughtAtTheDestinationDeliverNothing) {
  acceptGold(100, 50000);
  sim::activeCharacter(1)->cargo.erase(gold_);  // arrived empty
  const std::size_t from = sim::transcript().size();
  EXPECT_EQ(buy(100), Lines{"Goods purchased. Remaining delivery: 200."});
  EXPECT_EQ(alice().activeTrade.delivered, -100);
  EXPECT_EQ(sell(100), Lines{"Goods delivered. Remaining: 100."});
  EXPECT_EQ(buy(60), Lines{"Goods purchased. Remaining delivery: 160."});
  EXPECT_EQ(sell(60), Lines{"Goods delivered. Remaining: 100."});
  EXPECT_EQ(payments(from), Lines{});
  EXPECT_EQ(alice().activeTrade.delivered, 0);
  // Units brought from elsewhere still complete it.
  sim::activeCharacter(1)->cargo[gold_] = 100;
  EXPECT_EQ(sell(100),
            (Lines{"Mission completed! Reward: 50000 Credits.", "Earned 1000 XP! Current XP: 1000"}));
  EXPECT_EQ(payments(from).size(), 1u);
}

TEST_F(TradeProgress, TradeCreditsBoostAddsItsBonus) {
  static const struct {
    int level;
    Lines lines;
    const char* paid;
  } cases[] = {
      {0,
       {"Mission completed! Reward: 41000 Credits.", "Earned 1000 XP! Current XP: 1000"},
       "Alice +41000 = "},
      {3,
       {"Mission completed! Reward: 41000 Credits.",
        "Additional 30000 Credits earned from Trade Credits Boost Skill Level 3.",
        "Total Reward: 71000 Credits.", "Earned 1000 XP! Current XP: 2000"},
       "Alice +71000 = "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    exec("DELETE FROM skills");
    exec("INSERT INTO skills (charfile, tradecreditsboost) VALUES ('" + characterFileOf(L"Alice") + "', " +
         std::to_string(c.level) + ")");
    sim::launch(1);
    sim::dock(1, "Li01_01_Base");
    acceptGold(10, 41000);
    const std::size_t from = sim::transcript().size();
    EXPECT_EQ(sell(10), c.lines);
    ASSERT_EQ(payments(from).size(), 1u);
    EXPECT_EQ(payments(from)[0].rfind(c.paid, 0), 0u) << payments(from)[0];
  }
  EXPECT_EQ(xp(), "2000") << "exactly 1000 XP per completion";
}

TEST_F(TradeProgress, OnlyTheMissionGoodAtTheDestinationCounts) {
  acceptGold(100, 50000);
  sim::activeCharacter(1)->cargo[CreateID("commodity_water")] = 100;
  EXPECT_EQ(chatAfter([] { sim::sell(1, "commodity_water", 10); }), Lines{});
  sim::launch(1);
  sim::dock(1, "Li01_07_base");  // another base of the same system
  EXPECT_EQ(sell(100), Lines{});
  EXPECT_EQ(buy(10), Lines{});
  EXPECT_EQ(alice().activeTrade.delivered, 0);
}

TEST_F(TradeProgress, AFailedSkillReadPaysNothingAndTheNextSaleCompletes) {
  acceptGold(100, 50000);
  useClosedPort();
  std::size_t from = sim::transcript().size();
  EXPECT_EQ(sell(100), Lines{});
  EXPECT_EQ(payments(from), Lines{});
  EXPECT_EQ(alice().activeTrade.delivered, 100);
  EXPECT_EQ(alice().tradeOffers[origin_].front().good.nickname, "commodity_gold") << "boards untouched";

  pointAtDatabase();
  from = sim::transcript().size();
  EXPECT_EQ(sell(1),
            (Lines{"Mission completed! Reward: 50000 Credits.", "Earned 1000 XP! Current XP: 1000"}));
  EXPECT_EQ(payments(from).size(), 1u);
  EXPECT_EQ(xp(), "1000");
}

TEST_F(TradeProgress, TheDoneOfferLeavesItsBoardAndTheDestinationIsRefilled) {
  acceptGold(10, 50000);
  const std::vector<TradeMission> before = alice().tradeOffers[origin_];
  // The destination board holds one offer of the same good to the same base
  // (it goes) and one other (it stays).
  TradeMission same = alice().activeTrade;
  same.amount = 999;
  same.offeringBaseId = destination_;
  TradeMission other = same;
  other.good.nickname = "commodity_water";
  alice().tradeOffers[destination_] = {same, other};
  sell(10);
  const auto& origin = alice().tradeOffers[origin_];
  ASSERT_EQ(origin.size(), before.size() - 1);
  for (std::size_t i = 0; i < origin.size(); ++i) {
    EXPECT_EQ(origin[i].good.nickname, before[i + 1].good.nickname);
    EXPECT_EQ(origin[i].reward, before[i + 1].reward);
  }
  const auto& refilled = alice().tradeOffers[destination_];
  ASSERT_EQ(refilled.size(), 3u);
  EXPECT_EQ(refilled[0].good.nickname, "commodity_water");
  for (const TradeMission& offer : refilled) EXPECT_EQ(offer.offeringBaseId, destination_);

  // A full board is left as it is; a board never seen is made.
  sim::launch(1);
  sim::dock(1, "Li01_01_Base");
  acceptGold(10, 50000);
  alice().tradeOffers.erase(destination_);
  sell(10);
  EXPECT_EQ(alice().tradeOffers[destination_].size(), 3u);
}
