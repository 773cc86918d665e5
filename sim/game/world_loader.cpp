#include "game/world_loader.h"

#include <cstdlib>
#include <string>

#include "game/world.h"
#include "output/text.h"
#include "platform/game.h"
#include "platform/host.h"

namespace sim {
namespace {

Vector readPosition(const INI_Reader& ini) {
  Vector v;
  v.x = ini.get_value_float(0);
  v.y = ini.get_value_float(1);
  v.z = ini.get_value_float(2);
  return v;
}

Matrix identity() {
  Matrix m;
  for (int i = 0; i < 3; ++i) m.data[i][i] = 1.0f;
  return m;
}

void loadGroups() {
  INI_Reader ini;
  if (!ini.open("../data/initialworld.ini")) return;
  auto& w = world();
  while (ini.read_header()) {
    if (!ini.is_header("Group")) continue;
    ReputationGroup group;
    while (ini.read_value()) {
      if (ini.is_value("nickname")) {
        group.nickname = ini.get_value_string(0);
      } else if (ini.is_value("rep")) {
        group.feelings.emplace_back(ini.get_value_string(1), ini.get_value_float(0));
        group.repLines.emplace_back(ini.get_value_ptr());
      }
    }
    group.id = static_cast<uint>(w.groups.size() + 1);
    w.groups.push_back(std::move(group));
  }
}

void loadUniverse() {
  INI_Reader ini;
  if (!ini.open("../data/universe/universe.ini")) return;
  auto& w = world();
  while (ini.read_header()) {
    if (ini.is_header("System")) {
      SystemRecord record;
      record.info = std::make_unique<Universe::ISystem>();
      while (ini.read_value()) {
        if (ini.is_value("nickname"))
          record.info->nickname = ini.get_value_string(0);
        else if (ini.is_value("file"))
          record.file = ini.get_value_string(0);
        else if (ini.is_value("strid_name"))
          record.info->strid_name = static_cast<uint>(ini.get_value_int(0));
      }
      record.info->id = CreateID(record.info->nickname.c_str());
      w.systems.push_back(std::move(record));
    } else if (ini.is_header("Base")) {
      BaseRecord record;
      record.info = std::make_unique<Universe::IBase>();
      while (ini.read_value()) {
        if (ini.is_value("nickname"))
          record.info->nickname = ini.get_value_string(0);
        else if (ini.is_value("system"))
          record.systemNickname = ini.get_value_string(0);
        else if (ini.is_value("strid_name"))
          record.stridName = static_cast<uint>(ini.get_value_int(0));
      }
      record.info->iBaseID = CreateID(record.info->nickname.c_str());
      record.info->iSystemID = CreateID(record.systemNickname.c_str());
      record.info->iSpaceObjID = 0;
      w.bases.push_back(std::move(record));
    }
  }
}

int reputationOf(const std::string& faction) {
  const int id = newReputation();
  ReputationState& state = world().reputations[id];
  if (const ReputationGroup* group = groupByNickname(faction)) state.affiliation = group->id;
  return id;
}

void loadSystemObjects(const SystemRecord& system) {
  if (system.file.empty()) return;
  INI_Reader ini;
  if (!ini.open(("../data/universe/" + system.file).c_str())) return;
  auto& w = world();
  while (ini.read_header()) {
    if (!ini.is_header("Object")) continue;
    SolarState object;
    std::string baseNickname, faction;
    while (ini.read_value()) {
      if (ini.is_value("nickname"))
        object.nickname = ini.get_value_string(0);
      else if (ini.is_value("pos"))
        object.position = readPosition(ini);
      else if (ini.is_value("archetype"))
        object.archetype = ini.get_value_string(0);
      else if (ini.is_value("base"))
        baseNickname = ini.get_value_string(0);
      else if (ini.is_value("reputation"))
        faction = ini.get_value_string(0);
    }
    object.id = CreateID(object.nickname.c_str());
    object.systemID = system.info->id;
    object.orientation = identity();
    object.reputation = reputationOf(faction);
    if (!baseNickname.empty()) {
      object.baseID = CreateID(baseNickname.c_str());
      for (auto& base : w.bases)
        if (base.info->iBaseID == object.baseID && base.info->iSpaceObjID == 0)
          base.info->iSpaceObjID = object.id;
    }
    object.object = makeSolarObject(object.id);
    const uint id = object.id;
    w.solars[id] = std::move(object);
  }
}

void loadGoods() {
  INI_Reader ini;
  if (!ini.open("../data/equipment/goods.ini")) return;
  auto& w = world();
  while (ini.read_header()) {
    if (!ini.is_header("Good")) continue;
    GoodRecord good;
    while (ini.read_value()) {
      if (ini.is_value("nickname"))
        good.nickname = ini.get_value_string(0);
      else if (ini.is_value("price"))
        good.price = ini.get_value_int(0);
    }
    if (!good.nickname.empty()) w.goods[CreateID(good.nickname.c_str())] = good;
  }
}

void loadMarkets() {
  INI_Reader ini;
  if (!ini.open("../data/equipment/market_commodities.ini")) return;
  auto& w = world();
  while (ini.read_header()) {
    if (!ini.is_header("BaseGood")) continue;
    uint baseID = 0;
    while (ini.read_value()) {
      if (ini.is_value("base")) {
        baseID = CreateID(ini.get_value_string(0));
      } else if (ini.is_value("MarketGood") && ini.get_num_parameters() >= 7) {
        w.priceMultipliers[{baseID, CreateID(ini.get_value_string(0))}] = ini.get_value_float(6);
      }
    }
  }
}

}  // namespace

void loadGameWorld() {
  loadGroups();
  loadUniverse();
  auto& w = world();
  for (const auto& system : w.systems) loadSystemObjects(system);
  loadGoods();
  loadMarkets();
  lstBases.clear();
  for (const auto& base : w.bases) {
    lstBases.push_back(
        {base.info->iBaseID, base.info->nickname, base.info->iSpaceObjID, base.info->iSystemID});
  }
  if (w.startBase.empty() && !w.bases.empty()) w.startBase = w.bases.front().info->nickname;
}

}  // namespace sim
