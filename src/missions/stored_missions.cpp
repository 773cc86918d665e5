#include "missions/stored_missions.h"

#include <optional>
#include <unordered_set>

#include "db/db_text.h"
#include "db/mission_store.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "npc/npc_spawn.h"
#include "platform/host.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

// Characters whose stored missions were read in this life of the plugin.
std::unordered_set<std::string> restoredCharacters;

StoredTradeMission stored(const TradeMission& mission) {
  return {mission.good.nickname,
          mission.offeringBaseId,
          mission.destinationBaseId,
          mission.destinationSystemId,
          mission.destinationBaseNickname,
          mission.jumps,
          mission.reward,
          mission.amount,
          mission.delivered};
}

StoredPveMission stored(const PveMission& mission) {
  return {dbText(mission.holderName), mission.kind,         mission.position,     mission.orientation,
          mission.systemId,           mission.npcArchetype, mission.enemyFaction, mission.triggerDistance,
          mission.npcsPerWave,        mission.waves,        mission.reward,       mission.offeringBaseId};
}

// The market line of the good at the base that offered the mission, as the
// catalogue has it now.
std::optional<MarketGoodEntry> marketLine(uint baseID, const std::string& good) {
  const auto base = baseById.find(baseID);
  BaseMarket market;
  if (base == baseById.end() || !findMarketForBase(base->second, market)) return std::nullopt;
  for (const MarketGoodEntry& entry : market.goods)
    if (entry.nickname == good) return entry;
  return std::nullopt;
}

void dropped(const std::string& charfile, const char* kind, const std::wstring& reason) {
  consoleWarning(formatText(L"Stored {} mission of {} dropped: {}\n", stows(kind), stows(charfile), reason));
}

// The trade mission as it was accepted, or nothing (after a console line)
// when the game data no longer has its good at its base or its destination.
std::optional<TradeMission> rebuilt(const std::string& charfile, const StoredTradeMission& row) {
  const std::optional<MarketGoodEntry> good = marketLine(row.offeringBaseId, row.good);
  if (!good) {
    dropped(charfile, "trade",
            formatText(L"{} is not sold at base {} any more", stows(row.good), row.offeringBaseId));
    return std::nullopt;
  }
  // A completed mission whose clearing did not reach the database was paid.
  if (row.delivered >= row.amount) {
    dropped(charfile, "trade", formatText(L"its {} units were delivered already", row.amount));
    return std::nullopt;
  }
  if (baseById.count(row.destinationBaseId) == 0) {
    dropped(charfile, "trade", formatText(L"the destination base {} is gone", row.destinationBaseId));
    return std::nullopt;
  }
  TradeMission mission;
  mission.good = *good;
  mission.offeringBaseId = row.offeringBaseId;
  mission.destinationBaseId = row.destinationBaseId;
  mission.destinationSystemId = row.destinationSystemId;
  mission.destinationBaseNickname = row.destinationBaseNickname;
  mission.jumps = row.jumps;
  mission.reward = row.reward;
  mission.amount = row.amount;
  mission.delivered = row.delivered;
  return mission;
}

// The PvE mission as it was accepted, before its first wave (the ships of
// the old server are gone), or nothing (after a console line) when its system
// is gone or its wave ships cannot be spawned.
std::optional<PveMission> rebuilt(const std::string& charfile, const StoredPveMission& row) {
  if (systemById.count(row.systemId) == 0) {
    dropped(charfile, "PvE", formatText(L"the system {} is gone", row.systemId));
    return std::nullopt;
  }
  // One stored by an earlier version may name an enemy whose ships no wave can spawn.
  if (!missionShipKnown(row.npcArchetype, row.enemyFaction)) {
    dropped(charfile, "PvE",
            formatText(L"its wave ships cannot be spawned (archetype \"{}\", loadout \"{}\", faction \"{}\")",
                       stows(row.npcArchetype.ship_archetype), stows(row.npcArchetype.loadout),
                       stows(row.enemyFaction)));
    return std::nullopt;
  }
  PveMission mission;
  mission.holderName = wideFromDb(row.holderName);
  mission.kind = row.kind;
  mission.position = row.position;
  mission.orientation = row.orientation;
  mission.systemId = row.systemId;
  mission.npcArchetype = row.npcArchetype;
  mission.enemyFaction = row.enemyFaction;
  mission.triggerDistance = row.triggerDistance;
  mission.npcsPerWave = row.npcsPerWave;
  mission.waves = row.waves;
  mission.reward = row.reward;
  mission.offeringBaseId = row.offeringBaseId;
  return mission;
}

void restore(const std::string& charfile, const StoredMissions& row) {
  if (row.trade) {
    CharacterMissions& missions = missionsFor(charfile);
    if (isEmpty(missions.activeTrade)) {
      if (std::optional<TradeMission> mission = rebuilt(charfile, *row.trade))
        missions.activeTrade = std::move(*mission);
      else
        storeTradeMission(charfile, std::nullopt);
    }
  }
  if (row.pve) {
    CharacterMissions& missions = missionsFor(charfile);
    if (isEmpty(missions.activePve)) {
      if (std::optional<PveMission> mission = rebuilt(charfile, *row.pve))
        missions.activePve = std::move(*mission);
      else
        storePveMission(charfile, std::nullopt);
    }
  }
}

}  // namespace

CharacterMissions* missionsWithStored(const std::string& charfile) {
  if (charfile.empty() || restoredCharacters.count(charfile) != 0) return findMissions(charfile);
  const std::optional<StoredMissions> row = loadStoredMissions(charfile);
  if (!row) return findMissions(charfile);  // read again next time
  restoredCharacters.insert(charfile);
  restore(charfile, *row);
  return findMissions(charfile);
}

void keepTradeMission(const std::string& charfile, const TradeMission& mission) {
  storeTradeMission(charfile, isEmpty(mission) ? std::nullopt : std::optional(stored(mission)));
}

void keepPveMission(const std::string& charfile, const PveMission& mission) {
  storePveMission(charfile, isEmpty(mission) ? std::nullopt : std::optional(stored(mission)));
}

bool clearStoredMissions(const std::string& charfile) {
  CharacterMissions* missions = missionsWithStored(charfile);
  const bool active = missions && (!isEmpty(missions->activeTrade) || !isEmpty(missions->activePve));
  if (missions) {
    missions->activeTrade = {};
    missions->activePve = {};
  }
  deleteStoredMissions(charfile);
  return active;
}

void forgetCharacterMissions(const std::string& charfile) {
  missionsByCharacter.erase(charfile);
  restoredCharacters.insert(charfile);
}

void resetStoredMissions() {
  restoredCharacters.clear();
}
