#include "npc/standing_stations.h"

#include <unordered_map>
#include <vector>

#include "platform/game.h"

namespace {

// Character file name -> the solar IDs of his stations, oldest first.
std::unordered_map<std::string, std::vector<uint>> stationsByCharacter;

// The game server still has the object.
bool stillThere(uint solarID) {
  IObjInspectImpl* inspect = nullptr;
  uint unused = 0;
  return GetShipInspect(solarID, inspect, unused) && inspect != nullptr;
}

}  // namespace

unsigned standingStations(const std::string& charfile) {
  const auto it = stationsByCharacter.find(charfile);
  if (it == stationsByCharacter.end()) return 0;
  std::erase_if(it->second, [](uint solarID) { return !stillThere(solarID); });
  const auto count = static_cast<unsigned>(it->second.size());
  if (count == 0) stationsByCharacter.erase(it);
  return count;
}

void noteStationPlaced(const std::string& charfile, uint solarID) {
  stationsByCharacter[charfile].push_back(solarID);
}

void resetStandingStations() {
  stationsByCharacter.clear();
}
