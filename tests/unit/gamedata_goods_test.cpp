// The goods half of the catalogue: commodities, goods and markets.
#include <gtest/gtest.h>

#include "game_tree.h"
#include "gamedata/goods.h"
#include "platform/game.h"

using testing_support::GameTree;
using testing_support::kNoPathsLine;

namespace {

// The order of lines matters here: commodity_water has ids_name before its nickname and ids_info
// after it, so only the second can reach the good. The last commodity has no section in kGoods.
const char* const kSelectEquip =
    "[Commodity]\nnickname = commodity_gold\nids_name = 261000\nids_info = 261001\nunits_per_container = 50\n"
    "pod_appearance = pod\nloot_appearance = loot\ndecay_per_second = 0.25\nvolume = 0.5\nhit_pts = 150\n"
    "[Commodity]\nnickname = commodity_ore\nvolume = 1.5\nids_name = 7\n"
    "[Commodity]\nids_name = 99\nnickname = commodity_water\nids_info = 98\n"  // ids_name before the nickname
    "[Commodity]\nnickname = commodity_alloy\nids_name = 55\nids_info = 56\n"
    "[Commodity]\nnickname = unknown_good\nids_name = 1\n";

// The goods differ in what completion finds: commodity_gold has no ids_name, commodity_ore has its
// own, and commodity_alloy states 0.
const char* const kGoods =
    "[Good]\nnickname = commodity_gold\ncategory = commodity\nprice = 1200\ncombinable = true\n"
    "good_sell_price = 1.5\nbad_buy_price = 0.6\nbad_sell_price = 2\ngood_buy_price = 3\n"
    "[Good]\nnickname = commodity_ore\nprice = 30\nids_name = 5000\n"  // keeps its own ids_name
    "[Good]\nnickname = commodity_water\nprice = 16MB\n"
    "[Good]\nnickname = commodity_alloy\nids_name = 0\n"
    "[Good]\nnickname = ship_a\naddon = one, internal, 1\naddon = two, internal, 1\n"
    "free_ammo = missile_ammo, 20\n"
    "[Good]\nnickname = ship_b\nfree_ammo = mine_ammo\n";

// Li02_01_Base appears in two sections with different goods, to show whether they are merged or
// replaced.
const char* const kMarkets =
    "[BaseGood]\nbase = Li01_01_Base\nMarketGood = commodity_gold, 0, -1, 10, 100, 0, 1.25\n"
    "MarketGood = commodity_ore, 3, 0.5, 0, 0, 1, 0.8\n"
    "[BaseGood]\nbase = Li02_01_Base\nMarketGood = commodity_ore, 0, -1, 0, 0, 0, 1\n"
    "[BaseGood]\nbase = Li02_01_Base\nMarketGood = commodity_water, 0, -1, 0, 0, 0, 2\n";

}  // namespace

TEST(GoodsCatalogue, CommoditiesGoodsAndTheirCompletion) {
  GameTree tree;
  tree.file("DATA/EQUIPMENT/select_equip.ini", kSelectEquip).file("DATA/EQUIPMENT/goods.ini", kGoods);
  // Only the missing path file is reported, so a commodity without a good is no error, and neither
  // are the texts "16MB" and "0.5".
  EXPECT_EQ(tree.load(), kNoPathsLine);

  ASSERT_EQ(commodityById.size(), 5u);
  const CommodityDef& gold = commodityById.at(CreateID("commodity_gold"));
  EXPECT_EQ(gold.ids_name, 261000u);
  EXPECT_EQ(gold.units_per_container, 50u);
  EXPECT_EQ(gold.pod_appearance, "pod");
  EXPECT_EQ(gold.decay_per_second, 0.25f);
  EXPECT_EQ(gold.volume, 0u);  // "0.5" is a whole number 0
  EXPECT_EQ(gold.hit_pts, 150u);
  // Reading stops at the decimal point, so "1.5" gives 1 without rounding.
  EXPECT_EQ(commodityById.at(CreateID("commodity_ore")).volume, 1u);

  const GoodDef& goldGood = goodByNickname.at("commodity_gold");
  EXPECT_EQ(goldGood.price, 1200);
  EXPECT_TRUE(goldGood.combinable);
  EXPECT_EQ(goldGood.good_sell_price, 1.5f);
  EXPECT_EQ(goldGood.bad_sell_price, 2);
  EXPECT_EQ(goldGood.ids_name, 261000);  // completed from select_equip.ini
  EXPECT_EQ(goldGood.ids_info, 261001);
  EXPECT_EQ(goodByNickname.at("commodity_ore").ids_name, 5000);  // its own value stays
  // The digits at the front of "16MB" are taken and the rest is ignored.
  EXPECT_EQ(goodByNickname.at("commodity_water").price, 16);
  EXPECT_EQ(goodByNickname.at("commodity_water").ids_name, 0);  // line before the nickname
  EXPECT_EQ(goodByNickname.at("commodity_water").ids_info, 98);
  // An ids_name of 0 counts as not given, even when goods.ini states it, so the commodity's 55 is
  // filled in.
  EXPECT_EQ(goodByNickname.at("commodity_alloy").ids_name, 55);
  // Completion fills in goods that exist already and never creates one from a commodity.
  EXPECT_EQ(goodByNickname.count("unknown_good"), 0u);
  // A repeated addon line replaces the earlier one, and only the first field of the line is kept.
  EXPECT_EQ(goodByNickname.at("ship_a").addon, "two");
  EXPECT_EQ(goodByNickname.at("ship_a").free_ammo, "missile_ammo");
  EXPECT_EQ(goodByNickname.at("ship_a").free_ammo_count, 20);
  EXPECT_EQ(goodByNickname.at("ship_b").free_ammo, "mine_ammo");
  // The free_ammo line of ship_b has no second field, so the count stays 0.
  EXPECT_EQ(goodByNickname.at("ship_b").free_ammo_count, 0);
}

TEST(GoodsCatalogue, WithoutSelectEquipTheGoodsStayAsGoodsIniGaveThem) {
  GameTree tree;
  tree.file("DATA/EQUIPMENT/goods.ini", kGoods);
  tree.load();
  EXPECT_TRUE(commodityById.empty());
  // The good has no ids_name line of its own, and without commodities there is nothing to complete
  // it from.
  EXPECT_EQ(goodByNickname.at("commodity_gold").ids_name, 0);
}

TEST(GoodsCatalogue, MarketsAndTheirCaseBlindLookup) {
  GameTree tree;
  tree.file("DATA/EQUIPMENT/market_commodities.ini", kMarkets);
  tree.load();
  // Three sections give two markets, since two of them name the same base.
  ASSERT_EQ(marketByBase.size(), 2u);
  const BaseMarket& li01 = marketByBase.at("Li01_01_Base");
  ASSERT_EQ(li01.goods.size(), 2u);
  // The source line is "commodity_ore, 3, 0.5, 0, 0, 1, 0.8". After the nickname come level and
  // reputation, the sixth field is the notForMissions flag and the seventh the price multiplier.
  const MarketGoodEntry& ore = li01.goods[1];
  EXPECT_EQ(ore.nickname, "commodity_ore");
  EXPECT_EQ(ore.level, 3);
  EXPECT_EQ(ore.reputation, 0.5f);
  EXPECT_TRUE(ore.notForMissions);
  EXPECT_EQ(ore.priceMultiplier, 0.8f);
  EXPECT_FALSE(li01.goods[0].notForMissions);
  // The second section of a base replaces the first whole.
  ASSERT_EQ(marketByBase.at("Li02_01_Base").goods.size(), 1u);
  EXPECT_EQ(marketByBase.at("Li02_01_Base").goods[0].nickname, "commodity_water");

  // Letter case is ignored, but the whole name must match: a trailing space or a shortened name
  // finds nothing.
  static const struct {
    const char* nickname;
    bool found;
  } cases[] = {{"li01_01_base", true},   {"LI01_01_BASE", true}, {"Li01_01_Base", true},
               {"Li01_01_Base ", false}, {"Li01_01", false},     {"", false}};
  for (const auto& c : cases) {
    BaseDef base;
    base.nickname = c.nickname;
    BaseMarket market;
    EXPECT_EQ(findMarketForBase(base, market), c.found) << c.nickname;
    if (c.found) {
      // The market keeps the spelling of the ini file, whatever case the lookup used.
      EXPECT_EQ(market.base, "Li01_01_Base");
    }
  }
}

TEST(GoodsCatalogue, MalformedCountSkipsTheGood) {
  GameTree tree;
  // The count "lots" is no number, so the whole section of good a is dropped, including its valid
  // nickname. Reading goes on with the next section, and b is stored.
  tree.file("DATA/EQUIPMENT/goods.ini",
            "[Good]\nnickname = a\nfree_ammo = ammo, lots\n[Good]\nnickname = b\n");
  EXPECT_EQ(tree.load(),
            "Gamedata error: ../data/equipment/goods.ini, section 1 [Good], key free_ammo: invalid stoi "
            "argument; section skipped\n" +
                kNoPathsLine);
  EXPECT_EQ(goodByNickname.count("a"), 0u);
  EXPECT_EQ(goodByNickname.count("b"), 1u);
}
