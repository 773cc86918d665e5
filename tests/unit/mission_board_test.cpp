// The mission board on the sample universe: offers made once per character and
// base, the goods they carry, pay by distance, the PvE offers and their
// factions.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "alice_at_base.h"
#include "common/player.h"
#include "frame/plugin_reset.h"
#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "missions/mission_board.h"
#include "missions/route_planner.h"
#include "platform/game.h"

namespace {

using testing_support::alice;
using testing_support::SampleServer;

const char* const kAnnouncement = "Missions available. Type /mission to view the Mission list.";

// Alice docked at Li01_01_Base, in Li01.
class MissionBoard : public testing_support::AliceAtBaseTest {
 protected:
  // The faction of Li01_01_Base's dock object.
  static void setOwnerOfLi01_01(const std::string& owner) {
    for (SystemObjectDef& object : objectsBySystem[CreateID("Li01")])
      if (object.base == "Li01_01_Base") object.reputation = owner;
  }

  // Every later operation seeds its generators with the next of 1, 2, 3, ...
  static void seedsFromOne(std::size_t count) {
    auto& values = sim::world().randomValues;
    values.resize(count);
    std::iota(values.begin(), values.end(), 1u);
    sim::world().randomIndex = 0;
  }

  // Links the player's system through `between` made-up systems to every
  // other system, so that each lies `between` + 2 systems away.
  static void linkEverySystemThrough(int between) {
    systemLinks.clear();
    std::string last = "Li01";
    for (int i = 0; i < between; ++i) {
      const std::string next = "Zz" + std::to_string(i);
      systemLinks.push_back({last, next});
      last = next;
    }
    for (const auto& [id, system] : systemById)
      if (system.nickname != "Li01") systemLinks.push_back({last, system.nickname});
    buildRouteIndex();
  }
};

}  // namespace

TEST_F(MissionBoard, FirstDockGeneratesAndLaterDocksOnlyAnnounce) {
  std::size_t from = mark();
  onBaseEnter(base_, 1);
  const auto trade = alice().tradeOffers.at(base_);
  const auto pve = alice().pveOffers.at(base_);
  EXPECT_EQ(trade.size(), 5u);
  EXPECT_EQ(pve.size(), 4u);
  EXPECT_EQ(SampleServer::chat(1, from), std::vector<std::string>{kAnnouncement});

  from = mark();
  onBaseEnter(base_, 1);
  EXPECT_EQ(SampleServer::chat(1, from), std::vector<std::string>{kAnnouncement});
  ASSERT_EQ(alice().tradeOffers.at(base_).size(), 5u);
  for (std::size_t i = 0; i < trade.size(); ++i) {
    EXPECT_EQ(alice().tradeOffers.at(base_)[i].good.nickname, trade[i].good.nickname);
    EXPECT_EQ(alice().tradeOffers.at(base_)[i].reward, trade[i].reward);
  }
  EXPECT_EQ(alice().pveOffers.at(base_).size(), 4u);
}

TEST_F(MissionBoard, OffersComeFromTheOfferableGoodsOfTheMarket) {
  const MarketGoodEntry gold{"commodity_gold", 0, -1, 0, 500, false, 1.12f};
  const MarketGoodEntry water{"commodity_water", 0, -1, 0, 500, false, 1.5f};
  const MarketGoodEntry ore{"commodity_ore", 0, -1, 0, 500, false, 1.1f};
  const MarketGoodEntry fuel{"commodity_fuel", 0, -1, 0, 500, true, 1.0f};
  static const char* const kNoGoods = "Keine Handelsgüter ausgewählt.\n";
  const struct {
    const char* what;
    std::vector<MarketGoodEntry> goods;
    std::set<std::string> offered;
    const char* console;
  } cases[] = {
      {"three offerable goods and one not for missions",
       {fuel, gold, water, ore},
       {"commodity_gold", "commodity_water", "commodity_ore"},
       ""},
      {"only goods not for missions", {fuel}, {}, kNoGoods},
      {"an empty market", {}, {}, kNoGoods},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetPluginRegistries();
    marketByBase.clear();
    marketByBase["LI01_01_BASE"] = BaseMarket{"LI01_01_BASE", c.goods};
    indexMarkets();
    sim::transcript().clear();
    onBaseEnter(base_, 1);
    std::set<std::string> offered;
    for (const TradeMission& offer : alice().tradeOffers.at(base_)) offered.insert(offer.good.nickname);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(alice().tradeOffers.at(base_).size(), c.offered.size());
    EXPECT_EQ(sim::transcript().consoleText().find(kNoGoods) != std::string::npos, *c.console != 0);
    // No announcement without trade offers; the empty list is kept all the same.
    EXPECT_EQ(SampleServer::chat(1).size(), c.offered.empty() ? 0u : 1u);
    sim::transcript().clear();
    onBaseEnter(base_, 1);
    EXPECT_EQ(sim::transcript().consoleText(), "") << "nothing is generated again";
  }
}

TEST_F(MissionBoard, ABaseOutsideTheCatalogueHasNoTradeOffers) {
  EXPECT_TRUE(selectMissionGoods(12345, 5).empty());
  EXPECT_EQ(sim::transcript().consoleText(),
            "Keine Basis mit der ID gefunden: 12345\nKeine Handelsgüter ausgewählt.\n");
}

TEST_F(MissionBoard, PayRisesWithTheJumpsInSteps) {
  static const struct {
    int between;  // made-up systems on the way; -1: no links at all
    int jumps;
    int basePay;
  } cases[] = {{-1, 0, 0}, {1, 3, 60000}, {2, 4, 80000}, {3, 5, 120000}, {6, 8, 240000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jumps);
    if (c.between < 0) {
      systemLinks.clear();
      buildRouteIndex();
    } else {
      linkEverySystemThrough(c.between);
    }
    const int kBoards = 200;
    seedsFromOne(2 * kBoards);
    int doubled = 0, offers = 0;
    for (int board = 0; board < kBoards; ++board) {
      for (const TradeMission& m : generateTradeMissions(1, base_, 5)) {
        ++offers;
        ASSERT_EQ(m.jumps, c.jumps);
        if (c.basePay == 0) {
          ASSERT_EQ(m.reward, 0);
          continue;
        }
        ASSERT_GE(m.reward, c.basePay);
        ASSERT_LT(m.reward, 4 * c.basePay);
        if (m.reward >= 2 * c.basePay) ++doubled;
      }
    }
    EXPECT_EQ(offers, 5 * kBoards);
    if (c.basePay) {
      EXPECT_NEAR(doubled / double(offers), 0.1, 0.025) << "one in ten rewards doubled";
    }
  }
}

TEST_F(MissionBoard, OneOfferOfAFullBoardAsksForASmallAmount) {
  linkEverySystemThrough(2);
  const int kBoards = 400;
  seedsFromOne(2 * kBoards);
  std::vector<int> smallAt(5, 0);
  for (int board = 0; board < kBoards; ++board) {
    const auto offers = generateTradeMissions(1, base_, 5);
    ASSERT_EQ(offers.size(), 5u);
    int small = 0;
    for (std::size_t i = 0; i < offers.size(); ++i) {
      ASSERT_GE(offers[i].amount, 50);
      ASSERT_LE(offers[i].amount, 1000);
      if (offers[i].amount <= 80) {
        ++small;
        ++smallAt[i];
      }
      EXPECT_EQ(offers[i].delivered, 0);
      EXPECT_EQ(offers[i].offeringBaseId, base_);
      EXPECT_FALSE(offers[i].destinationBaseNickname.empty());
      EXPECT_EQ(offers[i].destinationBaseId, CreateID(offers[i].destinationBaseNickname.c_str()));
    }
    EXPECT_GE(small, 1);
  }
  // Small amounts come from the special offer (1/5 of the positions) and from
  // the full range (31 of 951 values).
  for (int count : smallAt) EXPECT_NEAR(count / double(kBoards), 0.2 + 0.8 * 31 / 951.0, 0.05);

  // A top-up of one offer and a board of two have no special offer.
  for (int count : {1, 2}) {
    seedsFromOne(2 * kBoards);
    int small = 0, offers = 0;
    for (int board = 0; board < kBoards; ++board)
      for (const TradeMission& m : generateTradeMissions(1, base_, count)) {
        ++offers;
        if (m.amount <= 80) ++small;
      }
    EXPECT_NEAR(small / double(offers), 31 / 951.0, 0.02) << count;
  }
}

TEST_F(MissionBoard, WithFewerGoodsTheSpecialIndexCanFallOnNoOffer) {
  linkEverySystemThrough(2);
  marketByBase.clear();
  marketByBase["LI01_01_BASE"] = BaseMarket{
      "LI01_01_BASE",
      {{"commodity_gold", 0, -1, 0, 500, false, 1.0f}, {"commodity_water", 0, -1, 0, 500, false, 1.0f}}};
  indexMarkets();
  const int kBoards = 400;
  seedsFromOne(2 * kBoards);
  int withoutSmall = 0;
  for (int board = 0; board < kBoards; ++board) {
    const auto offers = generateTradeMissions(1, base_, 5);
    ASSERT_EQ(offers.size(), 2u);
    if (offers[0].amount > 80 && offers[1].amount > 80) ++withoutSmall;
  }
  // The special index is 2, 3 or 4 in 3 of 5 boards.
  EXPECT_NEAR(withoutSmall / double(kBoards), 0.6 * (920 / 951.0) * (920 / 951.0), 0.06);
}

TEST_F(MissionBoard, NoDestinationGivesAMissionToNowhereWithoutPay) {
  lstBases.clear();  // the route planner finds no base anywhere
  const auto offers = generateTradeMissions(1, base_, 5);
  ASSERT_EQ(offers.size(), 5u);
  for (const TradeMission& m : offers) {
    EXPECT_EQ(m.destinationBaseId, 0u);
    EXPECT_EQ(m.destinationSystemId, 0u);
    EXPECT_EQ(m.destinationBaseNickname, "");
    EXPECT_EQ(m.jumps, 0);
    EXPECT_EQ(m.reward, 0);
  }
}

TEST_F(MissionBoard, EncounterFactionByPlace) {
  static const struct {
    const char* system;
    const char* base;  // empty: in space
    std::optional<std::string> faction;
  } cases[] = {
      {"Li01", "Li01_01_Base", "li_n_grp"},  // the owner of the base's dock
      {"Li01", "", "li_n_grp"},              // the system's local faction
      {"Li02", "", "li_p_grp"},
      {"Bw01", "", std::nullopt},  // no PvE in space there
      {"Bw01", "Bw01_01_Base", "pi_red_grp"},
      {"Li01", "No_Such_Base", ""},
  };
  for (const auto& c : cases) {
    const uint base = *c.base ? CreateID(c.base) : 0;
    EXPECT_EQ(encounterFaction(CreateID(c.system), base), c.faction) << c.system << " " << c.base;
  }
  // An object that docks nothing but has a faction, first in its system: an
  // unknown base does not take its faction through the empty dock name.
  std::vector<SystemObjectDef>& objects = objectsBySystem[CreateID("Li01")];
  SystemObjectDef satellite;
  satellite.nickname = "Li01_satellite";
  satellite.reputation = "fc_x_grp";
  objects.insert(objects.begin(), satellite);
  EXPECT_EQ(encounterFaction(CreateID("Li01"), CreateID("No_Such_Base")), "");
}

TEST_F(MissionBoard, FourPveOffersAgainstFourFactions) {
  for (const char* baseName : {"Li01_01_Base", "Bw01_01_Base"}) {  // Bw01 has no PvE in space
    SCOPED_TRACE(baseName);
    const uint base = CreateID(baseName);
    sim::landOnBase(1, base);
    const uint system = sim::world().clients[1].systemID;
    const auto offers = generatePveMissions(1, base);
    ASSERT_EQ(offers.size(), 4u);
    std::set<std::string> factions;
    for (const PveMission& m : offers) {
      factions.insert(m.enemyFaction);
      EXPECT_FALSE(m.npcArchetype.ship_archetype.empty());
      EXPECT_EQ(m.holderName, L"");
      EXPECT_EQ(m.kind, "KILL");
      EXPECT_EQ(m.systemId, system);
      EXPECT_EQ(m.offeringBaseId, base);
      EXPECT_EQ(m.triggerDistance, 1500.0);
      EXPECT_FALSE(m.triggered);
      EXPECT_EQ(m.wavesSpawned, 0);
      EXPECT_GE(m.npcsPerWave, 5);
      EXPECT_LE(m.npcsPerWave, 8);
      EXPECT_GE(m.waves, 1);
      EXPECT_LE(m.waves, 5);
      EXPECT_EQ(m.reward, (m.waves * m.npcsPerWave + 32) * 6250);
      EXPECT_EQ(m.position.y, 0.0f);
      for (const auto& row : m.orientation.data)
        for (float value : row) EXPECT_EQ(value, 0.0f);
    }
    EXPECT_EQ(factions.size(), 4u);
    EXPECT_FALSE(factions.contains(""));
  }
}

// A draw that finds no enemy ship the game can spawn makes no offer: the board
// has fewer PvE offers (none at all without an owner), and then no
// announcement, as any base without PvE offers.
TEST_F(MissionBoard, ADrawWithoutAnEnemyShipToSpawnMakesNoOffer) {
  const std::vector<SystemObjectDef> objects = objectsBySystem[CreateID("Li01")];
  const auto fighters = bestFighterByAffiliation;
  const std::vector<sim::ReputationGroup> groups = sim::world().groups;
  static const struct {
    const char* name;
    void (*change)();
    std::size_t offers;
  } cases[] = {
      {"as it is", [] {}, 4},
      {"no owner", [] { setOwnerOfLi01_01(""); }, 0},
      {"an owner of no catalogue", [] { setOwnerOfLi01_01("no_such_grp"); }, 0},
      {"enemy ships without a loadout",
       [] {
         for (auto& [faction, ship] : bestFighterByAffiliation) ship.loadout.clear();
       },
       0},
      {"enemy ships without an archetype",
       [] {
         for (auto& [faction, ship] : bestFighterByAffiliation) ship.ship_archetype.clear();
       },
       0},
      {"enemies the game knows no group of", [] { sim::world().groups.clear(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetPluginRegistries();
    c.change();
    const std::size_t from = mark();
    onBaseEnter(base_, 1);
    const std::vector<PveMission>& offers = alice().pveOffers.at(base_);
    EXPECT_EQ(offers.size(), c.offers);
    for (const PveMission& m : offers) {
      EXPECT_FALSE(m.enemyFaction.empty());
      EXPECT_FALSE(m.npcArchetype.ship_archetype.empty());
      EXPECT_FALSE(m.npcArchetype.loadout.empty());
    }
    EXPECT_EQ(alice().tradeOffers.at(base_).size(), 5u);
    EXPECT_EQ(SampleServer::chat(1, from).size(), c.offers > 0 ? 1u : 0u) << "the announcement";
    objectsBySystem[CreateID("Li01")] = objects;
    bestFighterByAffiliation = fighters;
    sim::world().groups = groups;
  }
}

// An owner object that names the base in another letter case owns it only with
// BaseOwnerAnyCase, as the game's own IDs match it.
TEST_F(MissionBoard, AnOwnerInAnotherLetterCaseCountsWithBaseOwnerAnyCase) {
  for (SystemObjectDef& object : objectsBySystem[CreateID("Li01")])
    if (object.base == "Li01_01_Base") object.base = "li01_01_BASE";
  for (const bool anyCase : {false, true}) {
    SCOPED_TRACE(anyCase);
    BaseOwnerAnyCase = anyCase;
    EXPECT_EQ(encounterFaction(CreateID("Li01"), base_), anyCase ? "li_n_grp" : "");
    const std::vector<PveMission> offers = generatePveMissions(1, base_);
    EXPECT_EQ(offers.size(), anyCase ? 4u : 0u);
    for (const PveMission& m : offers) EXPECT_LT(factionByNickname["li_n_grp"].reps[m.enemyFaction], -0.5f);
  }
}
