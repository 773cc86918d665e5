#include "missions/stored_missions.h"

CharacterMissions* missionsWithStored(const std::string& charfile) {
  return findMissions(charfile);
}
