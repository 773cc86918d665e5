/*
 * Turns a chat command into a PvE mission for the whole group. encounterCommand gathers where the
 * player is, draws a place and a size, and hands them to startEncounter, which fills the
 * character's active PvE slot and keeps the mission. Only after that succeeds does the cooldown
 * begin and the group get its waypoint, so a refused start costs the player nothing.
 */
#include "missions/encounter_command.h"

#include <list>

#include "common/player.h"
#include "gamedata/factions.h"
#include "missions/encounter_cooldown.h"
#include "missions/mission_board.h"
#include "missions/mission_draws.h"
#include "missions/mission_state.h"
#include "missions/stored_missions.h"
#include "navigation/mission_guidance.h"
#include "npc/npc_spawn.h"
#include "util/text_format.h"

void encounterCommand(uint clientID) {
  const std::string charfile = activeCharacterFile(clientID);
  if (const unsigned wait = encounterSecondsLeft(charfile)) {
    PrintUserCmdText(clientID, formatText(L"Encounter not available yet. Try again in {} seconds.", wait));
    return;
  }
  uint shipID = 0, systemID = 0, baseID = 0;
  Vector shipPosition;
  Matrix orientation;  // stays zero while docked: there is no ship
  pub::Player::GetShip(clientID, shipID);
  if (shipID) pub::SpaceObj::GetLocation(shipID, shipPosition, orientation);
  pub::Player::GetSystem(clientID, systemID);
  pub::Player::GetBase(clientID, baseID);

  // No value means PvE is excluded here. An empty faction name still passes this test and is left
  // to the ship check in startEncounter.
  const std::optional<std::string> faction = encounterFaction(systemID, baseID);
  if (!faction) {
    PrintUserCmdText(clientID, L"No PVE Mission available.");
    return;
  }
  const Vector position = randomEncounterPosition(systemID, 5000.0f);
  // The weights add up to 100, so they read as percentages: one wave comes up in 30 of 100 draws,
  // five waves in 10.
  const int waves = drawWeighted({1, 2, 3, 4, 5}, {30, 25, 25, 10, 10});
  const int shipsPerWave = drawWeighted({5, 6, 7, 8}, {50, 20, 20, 10});
  if (!startEncounter(clientID, position, orientation, systemID, shipsPerWave, waves, *faction)) return;
  noteEncounterStarted(charfile);
  setGroupWaypoint(clientID, systemID, position);
}

bool startEncounter(uint clientID, const Vector& position, const Matrix& orientation, uint systemID,
                    int shipsPerWave, int waves, const std::string& faction) {
  CharacterMissions& missions = missionsFor(activeCharacterFile(clientID));
  if (!isEmpty(missions.activePve)) {
    PrintUserCmdText(clientID, L"Sie haben bereits eine aktive Mission.");
    return false;
  }
  NpcSelection selection = chooseEnemyFighter(faction, {});
  // An enemy whose ships cannot be spawned makes no encounter.
  if (!missionShipKnown(selection.archetype, selection.affiliation)) {
    PrintUserCmdText(clientID, L"No PVE Mission available.");
    return false;
  }
  const std::wstring name = activeCharacterName(clientID);
  const std::list<GROUP_MEMBER> members = groupOf(clientID);
  // The size multiplies both ships and waves, so total ships grow with its square: 5 ships and 3
  // waves give two members 6 waves of 10, 60 ships instead of 15.
  const int groupSize = static_cast<int>(members.size());

  PveMission& mission = missions.activePve;
  // Clears progress left by an earlier mission. The kind stays empty, which marks an encounter.
  mission = {};
  mission.holderName = name;
  mission.position = position;
  mission.orientation = orientation;
  mission.systemId = systemID;
  mission.npcArchetype = std::move(selection.archetype);
  mission.enemyFaction = std::move(selection.affiliation);
  // The pay below needs the drawn parameters, not these multiplied fields: 5 ships and 1 wave give
  // (0.625 + 0.2) * 250000 + 200000 = 406250 per member.
  mission.npcsPerWave = groupSize * shipsPerWave;
  mission.waves = groupSize * waves;
  // The pay follows the drawn numbers, once per member.
  mission.reward = static_cast<int>((shipsPerWave * 0.125 + waves / 5.0) * 250000.0 + 200000.0) * groupSize;
  keepPveMission(activeCharacterFile(clientID), mission);
  return true;
}

bool encounterUserCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  encounterCommand(clientID);
  return true;
}
