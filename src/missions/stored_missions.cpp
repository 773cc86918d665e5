#include "missions/stored_missions.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/player.h"
#include "db/db_text.h"
#include "db/mission_store.h"
#include "gamedata/goods.h"
#include "gamedata/resource_strings.h"
#include "gamedata/universe.h"
#include "missions/mission_names.h"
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

// The character whose stored missions are read back.
struct Holder {
  const std::string& charfile;
  const std::wstring& charname;  // empty when not known
};

// "Alice (abb65a03907)", or the file alone when the name is not known.
std::wstring named(const Holder& holder) {
  if (holder.charname.empty()) return stows(holder.charfile);
  return formatText(L"{} ({})", holder.charname, stows(holder.charfile));
}

// The base's nickname as the catalogue has it, else "base ID".
std::wstring baseNickname(uint baseID) {
  const auto base = baseById.find(baseID);
  return base == baseById.end() ? formatText(L"base {}", baseID) : stows(base->second.nickname);
}

// The good's display name, or "its good" for a good the game data does not know.
std::wstring shownGood(const std::string& nickname) {
  return goodByNickname.count(nickname) ? goodName(nickname) : std::wstring(L"its good");
}

// What the players whose stored missions were dropped while they were not in
// game are told at their next character selection, by character file.
std::unordered_map<std::string, std::vector<std::wstring>> untoldDrops;

// A stored mission that cannot come back: the console names it and why, and
// its holder reads `told` (empty: nothing), at once when he is in game, else
// at his next character selection.
void dropped(const Holder& holder, const char* kind, const std::wstring& reason, const std::wstring& told) {
  consoleWarning(formatText(L"Stored {} mission of {} dropped: {}\n", stows(kind), named(holder), reason));
  if (told.empty()) return;
  if (const uint clientID = clientOfCharacterFile(holder.charfile))
    PrintUserCmdText(clientID, told);
  else
    untoldDrops[holder.charfile].push_back(told);
}

// The trade mission as it was accepted, or nothing (after a console line)
// when the game data no longer has its good at its base or its destination.
std::optional<TradeMission> rebuilt(const Holder& holder, const StoredTradeMission& row) {
  const std::optional<MarketGoodEntry> good = marketLine(row.offeringBaseId, row.good);
  if (!good) {
    loadResourceDlls();
    const bool baseKnown = baseById.count(row.offeringBaseId) != 0;
    dropped(holder, "trade",
            formatText(L"{} is not sold at {} any more", stows(row.good), baseNickname(row.offeringBaseId)),
            baseKnown ? formatText(L"Your trade mission was given up: {} is no longer sold at {}.",
                                   shownGood(row.good), baseName(row.offeringBaseId))
                      : std::wstring(L"Your trade mission was given up: the base that offered it is gone."));
    return std::nullopt;
  }
  // A completed mission whose clearing did not reach the database was paid,
  // and its holder was told so then.
  if (row.delivered >= row.amount) {
    dropped(holder, "trade", formatText(L"its {} units were delivered already", row.amount), L"");
    return std::nullopt;
  }
  if (baseById.count(row.destinationBaseId) == 0) {
    dropped(holder, "trade",
            formatText(L"the destination base {} is gone", row.destinationBaseNickname.empty()
                                                               ? formatText(L"{}", row.destinationBaseId)
                                                               : stows(row.destinationBaseNickname)),
            L"Your trade mission was given up: its destination base is gone.");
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
std::optional<PveMission> rebuilt(const Holder& holder, const StoredPveMission& row) {
  if (systemById.count(row.systemId) == 0) {
    dropped(holder, "PvE", formatText(L"the system {} is gone", row.systemId),
            L"Your PvE mission was given up: its system is gone.");
    return std::nullopt;
  }
  // One stored by an earlier version may name an enemy whose ships no wave can spawn.
  if (!missionShipKnown(row.npcArchetype, row.enemyFaction)) {
    dropped(holder, "PvE",
            formatText(L"its wave ships cannot be spawned (archetype \"{}\", loadout \"{}\", faction \"{}\")",
                       stows(row.npcArchetype.ship_archetype), stows(row.npcArchetype.loadout),
                       stows(row.enemyFaction)),
            L"Your PvE mission was given up: its enemy ships can no longer be spawned.");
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

void restore(const Holder& holder, const StoredMissions& row) {
  const std::string& charfile = holder.charfile;
  if (row.trade) {
    CharacterMissions& missions = missionsFor(charfile);
    if (isEmpty(missions.activeTrade)) {
      if (std::optional<TradeMission> mission = rebuilt(holder, *row.trade))
        missions.activeTrade = std::move(*mission);
      else
        storeTradeMission(charfile, std::nullopt);
    }
  }
  if (row.pve) {
    CharacterMissions& missions = missionsFor(charfile);
    if (isEmpty(missions.activePve)) {
      if (std::optional<PveMission> mission = rebuilt(holder, *row.pve))
        missions.activePve = std::move(*mission);
      else
        storePveMission(charfile, std::nullopt);
    }
  }
}

}  // namespace

CharacterMissions* missionsWithStored(const std::string& charfile, const std::wstring& charname) {
  if (charfile.empty() || restoredCharacters.count(charfile) != 0) return findMissions(charfile);
  const std::optional<StoredMissions> row = loadStoredMissions(charfile);
  if (!row) return findMissions(charfile);  // read again next time
  restoredCharacters.insert(charfile);
  restore(Holder{charfile, charname}, *row);
  return findMissions(charfile);
}

bool storedMissionsRead(const std::string& charfile) {
  return restoredCharacters.count(charfile) != 0;
}

void tellDroppedMissions(uint clientID) {
  const auto untold = untoldDrops.find(activeCharacterFile(clientID));
  if (untold == untoldDrops.end()) return;
  for (const std::wstring& text : untold->second) PrintUserCmdText(clientID, text);
  untoldDrops.erase(untold);
}

void keepTradeMission(const std::string& charfile, const TradeMission& mission) {
  storeTradeMission(charfile, isEmpty(mission) ? std::nullopt : std::optional(stored(mission)));
}

void keepPveMission(const std::string& charfile, const PveMission& mission) {
  storePveMission(charfile, isEmpty(mission) ? std::nullopt : std::optional(stored(mission)));
}

ClearedMissions clearStoredMissions(const std::string& charfile, const std::wstring& charname) {
  ClearedMissions cleared;
  if (CharacterMissions* missions = missionsWithStored(charfile, charname)) {
    cleared.trade = std::exchange(missions->activeTrade, {});
    cleared.pve = std::exchange(missions->activePve, {});
  }
  deleteStoredMissions(charfile);
  return cleared;
}

void forgetCharacterMissions(const std::string& charfile) {
  missionsByCharacter.erase(charfile);
  restoredCharacters.insert(charfile);
  untoldDrops.erase(charfile);
}

void resetStoredMissions() {
  restoredCharacters.clear();
  untoldDrops.clear();
}
