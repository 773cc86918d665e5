/*
 * Loads commodities, goods and base markets from the game's files and finds the market of a base
 * without regard to case. Each loader fills a scratch record and stores it under its key at the
 * section's end. completeGoods makes a second pass over the commodity file to fill text ids that
 * goods.ini left at zero, so it needs loadGoods before it. indexMarkets must run after any change
 * to marketByBase, because findMarketForBase looks only in the index, which points into that map.
 */
#include "gamedata/goods.h"

#include <cctype>
#include <utility>

#include "gamedata/section_reader.h"
#include "gamedata/strict_numbers.h"
#include "platform/game.h"

std::unordered_map<uint, CommodityDef> commodityById;
std::unordered_map<std::string, GoodDef> goodByNickname;
std::unordered_map<std::string, BaseMarket> marketByBase;

namespace {

const char* const kSelectEquipFile = "../data/equipment/select_equip.ini";
const char* const kMarketFile = "../data/EQUIPMENT/market_commodities.ini";
const char* const kGoodsFile = "../data/equipment/goods.ini";

// Lower-cased base text -> the first market of marketByBase with that text.
std::unordered_map<std::string, const BaseMarket*> marketByLowerBase;

std::string lowerBytes(std::string text) {
  // The cast to unsigned char is needed: tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string text(const INI_Reader& r) {
  return r.get_value_string(0);
}
uint unsignedValue(const INI_Reader& r) {
  return parseUnsigned32(r.get_value_string(0));
}

}  // namespace

void loadCommodities() {
  // Commodities of an earlier load are dropped first, so the map holds just what this reading of
  // the file gives.
  commodityById.clear();
  CommodityDef c;
  readSections(kSelectEquipFile, {{"Commodity", [&] { c = CommodityDef{}; },
                                   [&](INI_Reader& r) {
                                     if (r.is_value("nickname"))
                                       c.nickname = text(r);
                                     else if (r.is_value("ids_name"))
                                       c.ids_name = unsignedValue(r);
                                     else if (r.is_value("ids_info"))
                                       c.ids_info = unsignedValue(r);
                                     else if (r.is_value("units_per_container"))
                                       c.units_per_container = unsignedValue(r);
                                     else if (r.is_value("pod_appearance"))
                                       c.pod_appearance = text(r);
                                     else if (r.is_value("loot_appearance"))
                                       c.loot_appearance = text(r);
                                     else if (r.is_value("decay_per_second"))
                                       c.decay_per_second = parseFloat32(text(r));
                                     else if (r.is_value("volume"))
                                       c.volume = unsignedValue(r);
                                     else if (r.is_value("hit_pts"))
                                       c.hit_pts = unsignedValue(r);
                                   },
                                   [&] {
                                     // The id is computed from the nickname while the record still
                                     // owns its text, before the move below. Sections whose
                                     // nicknames give the same id share one entry, and the last
                                     // one read stays.
                                     const uint id = CreateID(c.nickname.c_str());
                                     commodityById[id] = std::move(c);
                                   }}});
}

void loadMarkets() {
  // The scratch market gathers goods over the whole section; without the reset at its start, one
  // base would also list the goods of the base before it.
  BaseMarket market;
  readSections(kMarketFile,
               {{"BaseGood", [&] { market = BaseMarket{}; },
                 [&](INI_Reader& r) {
                   if (r.is_value("base")) {
                     market.base = text(r);
                   } else if (r.is_value("MarketGood")) {
                     // The seven values are taken by position and appended in file order. A good
                     // listed twice for a base stays twice in the list.
                     market.goods.push_back({r.get_value_string(0), r.get_value_int(1), r.get_value_float(2),
                                             r.get_value_int(3), r.get_value_int(4), r.get_value_bool(5),
                                             r.get_value_float(6)});
                   }
                 },
                 [&] {
                   // A second section for the same base text replaces the first with its whole
                   // goods list. Texts that differ only in case are separate entries here; they
                   // meet only in the lower-cased index.
                   const std::string key = market.base;
                   marketByBase[key] = std::move(market);
                 }}});
}

void loadGoods() {
  // Reset as a section opens, so a key missing from a section keeps the default of GoodDef and not
  // the value of the previous good.
  GoodDef g;
  readSections(kGoodsFile, {{"Good", [&] { g = GoodDef{}; },
                             [&](INI_Reader& r) {
                               if (r.is_value("nickname"))
                                 g.nickname = text(r);
                               else if (r.is_value("equipment"))
                                 g.equipment = text(r);
                               else if (r.is_value("msg_id_prefix"))
                                 g.msg_id_prefix = text(r);
                               else if (r.is_value("category"))
                                 g.category = text(r);
                               else if (r.is_value("price"))
                                 g.price = r.get_value_int(0);
                               else if (r.is_value("combinable"))
                                 g.combinable = r.get_value_bool(0);
                               else if (r.is_value("good_sell_price"))
                                 g.good_sell_price = r.get_value_float(0);
                               else if (r.is_value("bad_buy_price"))
                                 g.bad_buy_price = r.get_value_float(0);
                               else if (r.is_value("bad_sell_price"))
                                 g.bad_sell_price = r.get_value_int(0);
                               else if (r.is_value("good_buy_price"))
                                 g.good_buy_price = r.get_value_int(0);
                               else if (r.is_value("shop_archetype"))
                                 g.shop_archetype = text(r);
                               else if (r.is_value("item_icon"))
                                 g.item_icon = text(r);
                               else if (r.is_value("jump_dist"))
                                 g.jump_dist = r.get_value_int(0);
                               else if (r.is_value("ship"))
                                 g.ship = text(r);
                               else if (r.is_value("hull"))
                                 g.hull = text(r);
                               else if (r.is_value("addon"))
                                 g.addon = text(r);
                               else if (r.is_value("free_ammo")) {
                                 g.free_ammo = text(r);
                                 // The count is optional: a line with a name and 5 gives 5, a line
                                 // with the name alone gives 0. The parameter count is checked
                                 // first, so that a missing number is not handed to the parser.
                                 g.free_ammo_count =
                                     r.get_num_parameters() > 1 ? parseSigned32(r.get_value_string(1)) : 0;
                               } else if (r.is_value("ids_name"))
                                 g.ids_name = r.get_value_int(0);
                               else if (r.is_value("ids_info"))
                                 g.ids_info = r.get_value_int(0);
                             },
                             [&] {
                               // The last section with a nickname wins whole; fields set only in
                               // an earlier one are lost.
                               const std::string key = g.nickname;
                               goodByNickname[key] = std::move(g);
                             }}});
}

void completeGoods() {
  // Points straight into goodByNickname, so the ids are written in place and the section needs no
  // closing step. The pointer stays good because this pass inserts nothing into the map.
  GoodDef* known = nullptr;  // the good of this section's nickname, once read
  readSections(kSelectEquipFile, {{"Commodity", [&] { known = nullptr; },
                                   [&](INI_Reader& r) {
                                     if (r.is_value("nickname")) {
                                       auto it = goodByNickname.find(text(r));
                                       // Text ids count only after a nickname line that names a
                                       // known good. An empty nickname is turned away even if the
                                       // map has an entry under the empty text, and a commodity
                                       // without a good is passed over, not added.
                                       known = text(r).empty() || it == goodByNickname.end() ? nullptr
                                                                                             : &it->second;
                                     } else if (known != nullptr && r.is_value("ids_name")) {
                                       // Zero means not set, so goods.ini has precedence: a good
                                       // with ids_name 0 takes 500 from here, while one with 300
                                       // keeps 300. If several sections name the good, the first
                                       // non-zero value stays.
                                       if (known->ids_name == 0) known->ids_name = r.get_value_int(0);
                                     } else if (known != nullptr && r.is_value("ids_info")) {
                                       if (known->ids_info == 0) known->ids_info = r.get_value_int(0);
                                     }
                                   },
                                   nullptr}});
}

void indexMarkets() {
  // The old pointers go before new ones are made. They aim at entries inside marketByBase, which
  // stay put when that map grows but not when an entry is removed.
  marketByLowerBase.clear();
  // Base texts such as "Base_A" and "base_a" fall on one key, and the one met first in the map's
  // own order is kept. That order is unspecified for an unordered map, so it need not be the order
  // of the file.
  for (const auto& [base, market] : marketByBase) marketByLowerBase.try_emplace(lowerBytes(base), &market);
}

// The base's nickname is lowered in the same way as the index keys, so the two match whatever
// their case. When nothing is found, the caller's market is left as it was.
bool findMarketForBase(const BaseDef& base, BaseMarket& market) {
  auto it = marketByLowerBase.find(lowerBytes(base.nickname));
  if (it == marketByLowerBase.end()) return false;
  // Copies the market out, goods list included, so the caller does not hold a pointer into the
  // catalogue.
  market = *it->second;
  return true;
}
