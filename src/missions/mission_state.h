// The mission state of every character: the trade and PvE offers at each base
// and the two accepted missions. Lives in memory only, for the plugin's life.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "platform/game.h"

// One trade mission, offered or accepted; an empty good nickname marks the
// empty record.
struct TradeMission {
  MarketGoodEntry good;  // the good to carry, a whole copy of its market line
  uint destinationBaseId = 0;
  uint destinationSystemId = 0;
  std::string destinationBaseNickname;  // as the host's base list holds it
  int jumps = 0;                        // systems on the route, both ends counted
  int reward = 0;                       // credits on completion, before the skill bonus
  int amount = 0;                       // units to deliver
  int delivered = 0;                    // sold minus bought at the destination (may be < 0); 0 in offers
  uint offeringBaseId = 0;              // base whose board offers it; its offer leaves there on completion
};

// One PvE mission or encounter, offered or accepted; an empty holderName marks
// the empty record.
struct PveMission {
  std::wstring holderName;  // character that accepted it; empty in a fresh offer
  std::string kind;         // "KILL" in board offers, empty for encounters
  Vector position;          // the point to approach (y is 0)
  Matrix orientation;       // zero in board offers; the player's at an encounter's start
  uint systemId = 0;
  NpcShipArch npcArchetype;  // what each wave ship is
  std::string enemyFaction;  // affiliation of the wave ships
  bool triggered = false;    // the first wave has been spawned
  double triggerDistance = 1500.0;
  int npcsPerWave = 0;
  int wavesSpawned = 0;
  int waves = 0;
  int reward = 0;           // credits to each group member, before the skill bonus
  uint offeringBaseId = 0;  // 0 for encounters
  uint64_t waveTag = 0;     // marks this mission's wave ships in npcStates; 0 until its first wave
};

// The mission state of one character.
struct CharacterMissions {
  std::unordered_map<uint, std::vector<TradeMission>> tradeOffers;  // base ID -> offers in order
  std::unordered_map<uint, std::vector<PveMission>> pveOffers;      // base ID -> offers in order
  PveMission activePve;                                             // empty record when none
  TradeMission activeTrade;                                         // empty record when none
};

// Character file name -> its missions; an entry is removed only when its
// character is deleted (stored_missions.h).
extern std::unordered_map<std::string, CharacterMissions> missionsByCharacter;

// Back to the state at load: no character has missions.
void resetMissionState();

// The character's missions, created empty when missing (for paths that change state).
CharacterMissions& missionsFor(const std::string& charfile);

// The character's missions, or null when it has none (for read-only paths).
CharacterMissions* findMissions(const std::string& charfile);

// The empty-record tests.
inline bool isEmpty(const TradeMission& mission) {
  return mission.good.nickname.empty();
}
inline bool isEmpty(const PveMission& mission) {
  return mission.holderName.empty();
}

// The offers of one kind at a base, or null when the base has no entry.
const std::vector<TradeMission>* tradeOffersAt(const CharacterMissions& missions, uint baseID);
const std::vector<PveMission>* pveOffersAt(const CharacterMissions& missions, uint baseID);
