#include "gamedata/game_data.h"

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "missions/route_planner.h"

void loadGameData() {
  loadCommodities();
  loadUniverse();
  loadSystemFiles();
  loadFactions();
  loadFactionProps();
  loadMarkets();
  loadGoods();
  completeGoods();
  loadSystemLinks();
  fillFixedSystemLists();
  indexMarkets();
  buildRouteIndex();
}

void resetGameData() {
  baseById.clear();
  systemById.clear();
  objectsBySystem.clear();
  systemLinks.clear();
  missionDestinationSystems.clear();
  pveExcludedSystems.clear();
  commodityById.clear();
  goodByNickname.clear();
  marketByBase.clear();
  factionByNickname.clear();
  factionPropsByAffiliation.clear();
  indexMarkets();
  buildRouteIndex();
}
