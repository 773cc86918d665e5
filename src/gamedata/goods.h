// The goods and market catalogue: commodities, the goods list with base
// prices, and the commodities each base trades. Filled once by loadGameData,
// read-only afterwards.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/universe.h"

// One [Commodity] of select_equip.ini.
struct CommodityDef {
  std::string nickname;
  uint ids_name = 0;
  uint ids_info = 0;
  uint units_per_container = 0;
  std::string pod_appearance;
  std::string loot_appearance;
  float decay_per_second = 0;
  uint volume = 0;  // a whole number: "1.5" gives 1
  uint hit_pts = 0;
};

// One [Good] of goods.ini.
struct GoodDef {
  std::string nickname;
  std::string equipment;
  std::string msg_id_prefix;
  std::string category;
  int price = 0;
  bool combinable = false;
  float good_sell_price = 0;
  float bad_buy_price = 0;
  int bad_sell_price = 0;
  int good_buy_price = 0;
  std::string shop_archetype;
  std::string item_icon;
  int jump_dist = 0;
  std::string ship;
  std::string hull;
  std::string addon;  // value 0 of the last addon line
  std::string free_ammo;
  int free_ammo_count = 0;
  int ids_name = 0;  // completed from select_equip.ini when 0
  int ids_info = 0;
};

// One MarketGood line of a [BaseGood] section.
struct MarketGoodEntry {
  std::string nickname;         // value 0
  int level = 0;                // value 1, carried along
  float reputation = 0;         // value 2, carried along
  int minStock = 0;             // value 3, carried along
  int maxStock = 0;             // value 4, carried along
  bool notForMissions = false;  // value 5: the mission board does not offer the good
  float priceMultiplier = 0;    // value 6: the base's factor on the good's price
};

// One [BaseGood] of market_commodities.ini.
struct BaseMarket {
  std::string base;  // as written after "base ="
  std::vector<MarketGoodEntry> goods;
};

// CreateID of the commodity nickname -> commodity.
extern std::unordered_map<uint, CommodityDef> commodityById;
// Exact nickname -> good.
extern std::unordered_map<std::string, GoodDef> goodByNickname;
// Base text exactly as written -> market.
extern std::unordered_map<std::string, BaseMarket> marketByBase;

// The market whose base text equals the base's nickname without regard to
// letter case (the first such in marketByBase's order); false when none.
bool findMarketForBase(const BaseDef& base, BaseMarket& market);

// Loading steps of loadGameData.
void loadCommodities();  // select_equip.ini, first pass
void loadMarkets();      // market_commodities.ini
void loadGoods();        // goods.ini
void completeGoods();    // select_equip.ini, second pass: ids_name/ids_info left 0 by goods.ini
// Builds the case-blind market index that findMarketForBase uses; loadGameData
// calls it last, code that fills marketByBase by hand calls it afterwards.
void indexMarkets();
