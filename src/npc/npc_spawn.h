// Creating one NPC ship in the game server: the ship, its name, reputation and
// AI personality, and its entry in npcStates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gamedata/factions.h"
#include "platform/game.h"

// What to spawn, and for whom.
struct NpcSpawnRequest {
  std::wstring npcName;  // an npc.cfg definition; used without an archetype or outside missions
  Vector position;       // the ship is placed 500 to 2000 units further on every axis
  Matrix orientation;
  std::string owner;  // character file name of the player it is spawned for
  std::optional<NpcShipArch> archetype;
  std::string affiliation;  // faction nickname
  uint64_t waveTag = 0;     // the mission wave it belongs to (PveMission::waveTag); 0 outside missions
};

// The resource string of a pilot name made of two drawn name parts.
inline constexpr uint kPilotNameResource = 16163;

// The state graph name of an NPC class; "FIGHTER" for a class that names none.
const char* stateGraphNameOf(int npcClass);

// True when a mission spawn of `ship` for the faction `affiliation` finds all
// it needs: the ship names an archetype and a loadout, and the game knows the
// faction's reputation group. A ship without them would be created from the
// ID of an empty nickname, or belong to no faction.
bool missionShipKnown(const NpcShipArch& ship, const std::string& affiliation);

// Spawns one ship in `systemID` and registers it in npcStates; returns its
// object ID. A mission spawn with an archetype flies that archetype for the
// request's faction, anything else the npc.cfg definition of npcName.
uint spawnNpc(uint systemID, bool missionNpc, NpcSpawnRequest request);
