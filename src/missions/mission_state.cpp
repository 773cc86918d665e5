/*
 * Owns the mission map and hands out references and pointers into it, not copies, so a change made
 * through missionsFor() or findMissions() changes the stored state. They survive insertions of
 * other characters but not the removal of their own entry or resetMissionState().
 */
#include "missions/mission_state.h"

std::unordered_map<std::string, CharacterMissions> missionsByCharacter;

void resetMissionState() {
  missionsByCharacter.clear();
}

CharacterMissions& missionsFor(const std::string& charfile) {
  return missionsByCharacter[charfile];
}

CharacterMissions* findMissions(const std::string& charfile) {
  auto it = missionsByCharacter.find(charfile);
  return it == missionsByCharacter.end() ? nullptr : &it->second;
}

const std::vector<TradeMission>* tradeOffersAt(const CharacterMissions& missions, uint baseID) {
  auto it = missions.tradeOffers.find(baseID);
  return it == missions.tradeOffers.end() ? nullptr : &it->second;
}

const std::vector<PveMission>* pveOffersAt(const CharacterMissions& missions, uint baseID) {
  auto it = missions.pveOffers.find(baseID);
  return it == missions.pveOffers.end() ? nullptr : &it->second;
}
