// The rules stated in 32-bit floats and doubles round every operation to its
// type, as the server's compiler does, on every build: unit prices of the
// trade log, the trade pay factor, the encounter grid, the PvE trigger and the
// encounter pay. The values are chosen where keeping more precision between
// the steps changes the result; the expected values are literals, or computed
// with each step stored through a volatile of its type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/player.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "missions/encounter_command.h"
#include "missions/mission_board.h"
#include "missions/mission_draws.h"
#include "missions/mission_state.h"
#include "missions/pve_waves.h"
#include "platform/game.h"
#include "sample_server.h"
#include "trade/trade_log.h"

namespace {

using testing_support::SampleServer;

class FloatRounding : public testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<SampleServer>(); }
  void TearDown() override { server_.reset(); }

  // Every later draw seeds its generator with the next of 1, 2, 3, ...
  static void seedsFromOne(std::size_t count) {
    auto& values = sim::world().randomValues;
    values.resize(count);
    std::iota(values.begin(), values.end(), 1u);
    sim::world().randomIndex = 0;
  }

  // The total of the last line of the trade log (its fifth field).
  std::string lastLoggedTotal() const {
    flushTradeLog();
    std::istringstream lines(testing_support::readFile(server_->exe() / "flhook_plugins/VEXA/trade_log.txt"));
    std::string line, last;
    while (std::getline(lines, line))
      if (!line.empty()) last = line;
    std::istringstream fields(last);
    std::string field;
    for (int i = 0; i < 5; ++i) std::getline(fields, field, ';');
    return field;
  }

  std::unique_ptr<SampleServer> server_;
};

// The unit price with the product stored as a float before it is rounded down.
uint32_t roundedUnitPrice(int price, float multiplier) {
  volatile float asFloat = static_cast<float>(price);
  volatile float product = asFloat * multiplier;
  const float stored = product;
  return static_cast<uint32_t>(static_cast<int64_t>(std::floor(stored)));
}

}  // namespace

TEST_F(FloatRounding, UnitPricesRoundTheProductToAFloat) {
  static const struct {
    int price;
    float multiplier;
    uint32_t unit;
  } cases[] = {
      {150, 0.96f, 144},  // 143.99999678 in more precision
      {20, 1.15f, 23},    // 22.99999952
      {100, 1.25f, 125}, {100, 1.234f, 123}, {5000, 1.0f, 5000}, {1, 0.5f, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(unitPrice(c.price, c.multiplier), c.unit) << c.price << " x " << c.multiplier;
}

TEST_F(FloatRounding, EveryPricedGoodOfTheSampleIsLoggedAtItsFloatPrice) {
  std::map<std::string, uint> bases;  // by nickname, for a stable order
  for (const auto& [id, base] : baseById) bases[base.nickname] = id;
  SampleServer::play(1, "alice", L"Alice");
  int priced = 0;
  for (const auto& [nickname, baseID] : bases) {
    BaseMarket market;
    if (!findMarketForBase(baseById.at(baseID), market)) continue;
    sim::landOnBase(1, baseID);
    for (const MarketGoodEntry& entry : market.goods) {
      auto good = goodByNickname.find(entry.nickname);
      if (good == goodByNickname.end() || !commodityById.contains(CreateID(entry.nickname.c_str()))) continue;
      SCOPED_TRACE(nickname + " " + entry.nickname);
      logTrade(1, CreateID(entry.nickname.c_str()), 1, "BUY");
      EXPECT_EQ(lastLoggedTotal(),
                std::to_string(roundedUnitPrice(good->second.price, entry.priceMultiplier)))
          << good->second.price << " x " << entry.priceMultiplier;
      ++priced;
    }
  }
  EXPECT_GT(priced, 100) << "the sample's markets were swept";
}

TEST_F(FloatRounding, TradePayRoundsOnePlusTheDrawToADouble) {
  // Draws are multiples of 2^-53; 1 + u keeps 52 bits, ties go to even.
  static const struct {
    int jumps;
    double unit;
    int reward;
  } cases[] = {
      {1, 0x1.ffffffffffffep-2, 30000},   // 1 + (0.5 - 2^-53) is 1.5
      {5, 0x1.ffffffffffffep-3, 150000},  // 1 + (0.25 - 2^-53) is 1.25
      {4, 0x1.fffffffffffffp-1, 160000},  // the largest draw: 1 + u is 2
      {3, 0x1.0000000000001p-1, 90000},  {2, 0.0, 40000}, {0, 0x1.fffffffffffffp-1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tradeReward(c.jumps, c.unit), c.reward) << c.jumps << " jumps, " << c.unit;
}

TEST_F(FloatRounding, EncounterGridPointsAreRoundedAtEachStep) {
  // (k + 3) * step - 5 * step for k in -2..1, each product and the difference
  // rounded to a float; 1.2 and 1.4 are scales of the sample's systems.
  static const struct {
    float navMapScale;
    std::set<float> coordinates;
  } cases[] = {
      {1.0f, {-68000.0f, -34000.0f, 0.0f, 34000.0f}},
      {0.8f, {-85000.0f, -42500.0f, 0.0f, 42500.0f}},
      {1.2f, {-56666.6562f, -28333.3281f, 0.0f, 28333.3438f}},
      {1.4f, {-48571.4375f, -24285.7188f, 0.0f, 24285.7031f}},
      {3.0f, {-22666.6641f, -11333.332f, 0.0f, 11333.3359f}},
  };
  constexpr uint kSystem = 77;  // without objects: every point is free
  for (const auto& c : cases) {
    SCOPED_TRACE(c.navMapScale);
    systemById[kSystem] = SystemDef{"Xx01", "", {}, 0, 0, c.navMapScale, ""};
    seedsFromOne(200);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
      const Vector p = randomEncounterPosition(kSystem, 5000.0f);
      ASSERT_TRUE(c.coordinates.contains(p.x)) << std::hexfloat << p.x;
      ASSERT_TRUE(c.coordinates.contains(p.z)) << std::hexfloat << p.z;
      seen.insert(p.x);
    }
    EXPECT_EQ(seen, c.coordinates) << "every column comes up";
  }
}

TEST_F(FloatRounding, PveTriggerMeasuresTheDistanceInFloats) {
  static const struct {
    Vector ship;
    bool triggered;
  } cases[] = {
      {{1500.0f, 0.0f, 0.0f}, true},
      {{1500.1f, 0.0f, 0.0f}, false},
      {{0.0f, 900.0f, 1200.0f}, true},
      // About 1500.00003 in more precision, but 2250000.09 is 2250000 as a float.
      {{1500.0f, 0.0f, 0.3f}, true},
      {{1500.0f, 0.3f, 0.0f}, true},
      {{1500.0f, 0.0f, 0.7f}, false},  // 2250000.49 rounds up to 2250000.5
  };
  SampleServer::play(1, "alice", L"Alice");
  sim::launch(1);
  uint systemID = 0;
  pub::Player::GetSystem(1, systemID);
  const Vector target{-20000.0f, 0.0f, 30000.0f};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ship.x << "," << c.ship.y << "," << c.ship.z);
    PveMission& mission = missionsFor(characterFileOf(L"Alice")).activePve;
    mission = {};
    mission.holderName = L"Alice";
    mission.kind = "KILL";
    mission.position = target;
    mission.systemId = systemID;
    mission.npcsPerWave = 0;  // an empty wave: only the trigger is seen
    mission.waves = 2;
    sim::fly(1, {target.x + c.ship.x, target.y + c.ship.y, target.z + c.ship.z});
    pveWaveTick();
    EXPECT_EQ(mission.triggered, c.triggered);
  }
}

TEST_F(FloatRounding, EncounterPayIsExactForEveryDraw) {
  // (s / 8 + w / 5) * 250000 + 200000 in whole numbers: 31250 s + 50000 w +
  // 200000; the double steps must not fall below it.
  SampleServer::play(1, "alice", L"Alice");
  for (int ships = 5; ships <= 8; ++ships) {
    for (int waves = 1; waves <= 5; ++waves) {
      missionsFor(characterFileOf(L"Alice")).activePve = {};
      ASSERT_TRUE(startEncounter(1, {0, 0, 0}, {}, CreateID("Li01"), ships, waves, "li_n_grp"));
      EXPECT_EQ(missionsFor(characterFileOf(L"Alice")).activePve.reward,
                31250 * ships + 50000 * waves + 200000)
          << ships << " x " << waves;
    }
  }
}
