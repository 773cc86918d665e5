#include "navigation/mission_guidance.h"

#include <string>

#include "common/player.h"
#include "common/plugin_state.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"

namespace {

constexpr float kHostileAttitude = -0.9f;

}  // namespace

void makeMissionNpcsHostile(uint clientID, const std::list<GROUP_MEMBER>& members) {
  const std::string charfile = activeCharacterFile(clientID);
  const CharacterMissions* missions = findMissions(charfile);
  if (!missions || isEmpty(missions->activePve) || !missions->activePve.triggered) return;
  for (const auto& [shipID, state] : npcStates)
    if (state.missionNpc && state.owner == charfile) setGroupAttitude(members, shipID, kHostileAttitude);
}

void refreshMissionGuidance(uint clientID) {
  pluginReturnCode = DEFAULT_RETURNCODE;
  const std::wstring charName = activeCharacterName(clientID);
  // Without a selected character there is no mission to guide to (an empty
  // name would otherwise equal the empty record's holder).
  if (charName.empty()) return;
  const CharacterMissions* missions = findMissions(characterFileOf(charName));
  if (!missions || missions->activePve.holderName != charName) return;
  const PveMission& mission = missions->activePve;
  setGroupWaypoint(charName, mission.systemId, mission.position);
  std::list<GROUP_MEMBER> members;
  HkGetGroupMembers(charName, members);
  makeMissionNpcsHostile(clientID, members);
  if (mission.kind == "KILL") {
    pub::Player::DisplayMissionMessage(clientID, FmtStr(kKillObjectiveResource),
                                       pub::Player::MissionMessageType_Type1, true);
  }
}
