/*
 * Finds the catalogue record for a nickname or base ID and turns its string number into display
 * text through resourceString(). A failed lookup passes 0 instead, so callers get a text either
 * way and need no check of their own.
 */
#include "missions/mission_names.h"

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/resource_strings.h"
#include "gamedata/universe.h"

std::wstring goodName(const std::string& goodNickname) {
  auto good = goodByNickname.find(goodNickname);
  return resourceString(good == goodByNickname.end() ? 0 : static_cast<uint>(good->second.ids_name));
}

std::wstring baseName(uint baseID) {
  auto base = baseById.find(baseID);
  return resourceString(base == baseById.end() ? 0 : base->second.strid_name);
}

std::wstring factionName(const std::string& factionNickname) {
  auto faction = factionByNickname.find(factionNickname);
  return resourceString(faction == factionByNickname.end() ? 0 : static_cast<uint>(faction->second.ids_name));
}
