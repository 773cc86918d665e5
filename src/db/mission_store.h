// The store of the characters' accepted missions (table
// vexa_active_missions, one row per character), which survive a restart of
// the server. A character is its character file name; texts are UTF-8
// (db/db_text.h). The records hold what a mission needs to be rebuilt: the
// good by its nickname, not its market line, and no wave progress.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "db/store_result.h"
#include "db/store_writes.h"

#include "gamedata/factions.h"
#include "platform/game.h"

// An accepted trade mission as stored.
struct StoredTradeMission {
  std::string good;  // nickname; never empty
  uint offeringBaseId = 0;
  uint destinationBaseId = 0;
  uint destinationSystemId = 0;
  std::string destinationBaseNickname;
  int jumps = 0;
  int reward = 0;
  int amount = 0;
  int delivered = 0;
};

// An accepted PvE mission or encounter as stored.
struct StoredPveMission {
  std::string holderName;  // never empty
  std::string kind;
  Vector position;
  Matrix orientation;
  uint systemId = 0;
  NpcShipArch npcArchetype;
  std::string enemyFaction;
  double triggerDistance = 0;
  int npcsPerWave = 0;
  int waves = 0;
  int reward = 0;
  uint offeringBaseId = 0;
};

// What is stored for one character; nothing in a part means no such mission.
struct StoredMissions {
  std::optional<StoredTradeMission> trade;
  std::optional<StoredPveMission> pve;
};

// Keeps the character's trade mission, or forgets it for nothing; the PvE
// part stays.
WriteOutcome storeTradeMission(const std::string& charfile, const std::optional<StoredTradeMission>& mission);
// Keeps the character's PvE mission, or forgets it for nothing; the trade
// part stays.
WriteOutcome storePveMission(const std::string& charfile, const std::optional<StoredPveMission>& mission);
// What is stored for the character (both parts empty when nothing); nothing
// on a database error.
StoreRead<StoredMissions> loadStoredMissions(const std::string& charfile);
// Forgets both of the character's missions.
WriteOutcome deleteStoredMissions(const std::string& charfile);

// The mission store's writes.
std::span<const WriteStatement> missionWrites();
