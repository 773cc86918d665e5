/*
 * Guides a player's group to a PvE mission and turns the mission's ships against it.
 * refreshMissionGuidance drives the rest: it checks that the client's character holds the mission,
 * then sends the routes, sets the attitudes and shows the objective. The mission comes from the
 * per-character mission state and the ships from npcStates, matched by character file.
 */
#include "navigation/mission_guidance.h"

#include <string>

#include "common/player.h"
#include "common/plugin_state.h"
#include "missions/mission_state.h"
#include "navigation/best_path.h"
#include "npc/npc_registry.h"
#include "util/console.h"
#include "util/operator_text.h"
#include "util/text_format.h"

namespace {

constexpr float kHostileAttitude = -0.9f;

}  // namespace

void setGroupWaypoint(uint leaderID, uint targetSystem, const Vector& targetPosition) {
  HKPLAYERINFO leader;
  // Without the leader's data there is no system to compare with, so nobody gets a route; a failed
  // lookup of a member below skips just that member.
  if (HkGetPlayerInfo(clientReference(leaderID), leader, false) != HKE_OK) return;
  const RoutePoint target{targetPosition, targetSystem};
  for (const GROUP_MEMBER& member : groupOf(leaderID)) {
    HKPLAYERINFO info;
    if (HkGetPlayerInfo(clientReference(member.iClientID), info, false) != HKE_OK) continue;
    if (info.iSystem != leader.iSystem) continue;
    uint baseID = 0;
    pub::Player::GetBase(member.iClientID, baseID);
    Matrix orientation;
    // Base ID 0 means the member is in space, so his route starts at his ship. His system equals
    // the leader's after the check above.
    if (baseID == 0) {
      RoutePoint start{{}, leader.iSystem};
      pub::SpaceObj::GetLocation(info.iShip, start.position, orientation);
      requestBestPath(member.iClientID, start, target);
      consoleDebug(
          formatText(L"Wegpunkt für Gruppenmitglied {} gesetzt.\n", escapeControls(member.wscCharname)));
    } else {
      // For a docked member the route starts at the base's object in space, in the base's own
      // system.
      const Universe::IBase* base = Universe::get_base(baseID);
      if (!base) continue;
      RoutePoint start{{}, base->iSystemID};
      pub::SpaceObj::GetLocation(base->iSpaceObjID, start.position, orientation);
      requestBestPath(member.iClientID, start, target);
      consoleDebug(formatText(L"Wegpunkt für Gruppenmitglied (docked) {} gesetzt.\n",
                              escapeControls(member.wscCharname)));
    }
  }
}

void setGroupAttitude(const std::list<GROUP_MEMBER>& members, uint npcShipID, float attitude) {
  for (const GROUP_MEMBER& member : members) {
    int memberRep = 0;
    int npcRep = 0;
    pub::Player::GetRep(member.iClientID, memberRep);
    pub::SpaceObj::GetRep(npcShipID, npcRep);
    // The NPC's reputation comes first: its attitude towards the member changes, not the reverse.
    pub::Reputation::SetAttitude(npcRep, memberRep, attitude);
    consoleDebug(formatText(L"Reputation geändert für {}\n", escapeControls(member.wscCharname)));
  }
}

void makeMissionNpcsHostile(uint clientID, const std::list<GROUP_MEMBER>& members) {
  const std::string charfile = activeCharacterFile(clientID);
  const CharacterMissions* missions = findMissions(charfile);
  // Before the mission is triggered this returns without touching any ship.
  if (!missions || isEmpty(missions->activePve) || !missions->activePve.triggered) return;
  // Ownership is compared by character file, so mission ships of other characters keep their
  // attitude.
  for (const auto& [shipID, state] : npcStates)
    if (state.missionNpc && state.owner == charfile) setGroupAttitude(members, shipID, kHostileAttitude);
}

void refreshMissionGuidance(uint clientID) {
  // Set before the first early return, so every path leaves the default code behind.
  pluginReturnCode = DEFAULT_RETURNCODE;
  const std::wstring charName = activeCharacterName(clientID);
  // Without a selected character there is no mission to guide to (an empty
  // name would otherwise equal the empty record's holder).
  if (charName.empty()) return;
  const CharacterMissions* missions = findMissions(activeCharacterFile(clientID));
  // Mission state can exist without an active PvE mission; its holder name is then empty and fails
  // this comparison too.
  if (!missions || missions->activePve.holderName != charName) return;
  const PveMission& mission = missions->activePve;
  setGroupWaypoint(clientID, mission.systemId, mission.position);
  // The route above goes out even before the first wave, while this call does nothing until then.
  makeMissionNpcsHostile(clientID, groupOf(clientID));
  // Missions of another kind still get the route and the hostile ships, just no message.
  if (mission.kind == "KILL") {
    pub::Player::DisplayMissionMessage(clientID, FmtStr(kKillObjectiveResource),
                                       pub::Player::MissionMessageType_Type1, true);
  }
}
