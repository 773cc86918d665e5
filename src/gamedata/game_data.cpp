#include "gamedata/game_data.h"

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"

namespace {

std::uint64_t edition = 0;

}  // namespace

void loadGameData() {
  loadCommodities();
  loadUniverse();
  loadSystemFiles();
  loadFactions();
  loadFactionProps();
  indexBestFighters();
  loadMarkets();
  loadGoods();
  completeGoods();
  loadSystemLinks();
  fillFixedSystemLists();
  indexMarkets();
  ++edition;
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
  bestFighterByAffiliation.clear();
  indexMarkets();
  ++edition;
}

std::uint64_t gameDataEdition() {
  return edition;
}
