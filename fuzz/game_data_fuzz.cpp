// The game-data loaders: one data file of the sample tree replaced by the
// fuzzer's bytes (text or binary INI), the whole catalogue loaded as at
// start-up, and then used the way the running plugin uses it: mission boards
// at a base and in space, routes, enemy choices, markets and base factions.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/plugin_reset.h"
#include "fuzz_input.h"
#include "fuzz_server.h"
#include "game/world.h"
#include "gamedata/factions.h"
#include "gamedata/game_data.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "missions/mission_board.h"
#include "missions/mission_draws.h"
#include "missions/mission_list.h"
#include "missions/route_planner.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

// Every file loadGameData reads, as the tree spells it.
const char* const kDataFiles[] = {
    "DATA/EQUIPMENT/select_equip.ini",
    "DATA/UNIVERSE/universe.ini",
    "DATA/UNIVERSE/SYSTEMS/LI01/li01.ini",
    "DATA/UNIVERSE/SYSTEMS/LI02/li02.ini",
    "DATA/initialworld.ini",
    "DATA/MISSIONS/faction_prop.ini",
    "DATA/MISSIONS/npcships.ini",
    "DATA/EQUIPMENT/market_commodities.ini",
    "DATA/EQUIPMENT/goods.ini",
    "DATA/UNIVERSE/systems_shortest_path.ini",
};
constexpr std::size_t kLimit = 12;  // systems and factions looked at after the load

void useCatalogue() {
  resetPluginRegistries();
  const sim::ClientState& docked = sim::world().clients[fuzz::kDocked];
  onBaseEnter(docked.baseID, fuzz::kDocked);
  sendMissionList(fuzz::kDocked);
  generatePveMissions(fuzz::kInSpace, 0);

  std::vector<std::string> systems;
  for (const auto& [id, system] : systemById) {
    if (systems.size() == kLimit) break;
    systems.push_back(system.nickname);
    randomEncounterPosition(id, 5000.0f);
    encounterFaction(id, 0);
  }
  for (std::size_t i = 0; i + 1 < systems.size(); ++i) jumpCount(systems[i], systems[i + 1]);
  std::size_t factions = 0;
  for (const auto& [nickname, faction] : factionByNickname) {
    if (++factions > kLimit) break;
    chooseEnemyFighter(nickname, {});
  }
  std::size_t bases = 0;
  for (const auto& [id, base] : baseById) {
    if (++bases > kLimit) break;
    BaseMarket market;
    findMarketForBase(base, market);
    baseFaction(CreateID(base.system.c_str()), base.nickname);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startOnce();
  fuzz::Input in(data, size);
  const char* file = kDataFiles[in.byte() % std::size(kDataFiles)];
  const std::string original = fuzz::readTreeFile(file);
  fuzz::writeTreeFile(file, in.rest());
  resetGameData();
  loadGameData();
  useCatalogue();
  fuzz::writeTreeFile(file, original);
  sim::transcript().clear();
  fuzz::failOnUnexpectedError();
  return 0;
}
