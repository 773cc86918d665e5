// The registry of NPC ships the plugin spawned, and the two ways an entry
// leaves it: the ship is destroyed, or it no longer exists at a clean-up.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/host.h"

// One spawned ship.
struct NpcState {
  uint shipId = 0;
  bool missionNpc = false;  // spawned for a PvE mission wave
  std::string owner;        // character file name of the player it was spawned for
  uint systemId = 0;
  uint64_t waveTag = 0;      // the PveMission::waveTag of the mission whose wave it is; 0 outside missions
  unsigned seenAtPrune = 0;  // the last prune that found the ship in the server
};

// Ship ID -> state, for every spawned ship neither destroyed nor pruned.
extern std::unordered_map<uint, NpcState> npcStates;

// Back to the state at load: no spawned ship is known.
void resetNpcRegistry();

// A ship no player owns was destroyed: forgets it ("SERVER NPC died" for
// mission ships).
void onNpcDestroyed(uint shipID);

// Forgets every entry whose ship no longer exists in the server.
void pruneNpcStates();
