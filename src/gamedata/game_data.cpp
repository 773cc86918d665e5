/*
 * Fills and empties the whole catalogue by calling the loaders in a fixed order. The order matters
 * where one step reads another's result: fighters are indexed from the loaded faction props, goods
 * are completed after goods.ini is read, and markets are indexed once they are loaded.
 */
#include "gamedata/game_data.h"

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"

namespace {

std::uint64_t edition = 0;

// Empties the container and gives back all its memory, its capacity too.
template <typename Container>
void release(Container& container) {
  // The temporary takes over the old contents and frees them as it dies; clear() alone may keep
  // the allocated storage.
  Container().swap(container);
}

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
  release(baseById);
  release(systemById);
  release(objectsBySystem);
  release(systemLinks);
  release(missionDestinationSystems);
  release(pveExcludedSystems);
  release(commodityById);
  release(goodByNickname);
  release(marketByBase);
  release(factionByNickname);
  release(factionPropsByAffiliation);
  release(bestFighterByAffiliation);
  // Run after marketByBase is emptied, so the index drops its pointers to markets that are gone.
  indexMarkets();
  ++edition;
}

std::uint64_t gameDataEdition() {
  return edition;
}
