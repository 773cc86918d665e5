/*
 * Lets a player list, accept, show and clear missions by chat. Listing and accepting work on the
 * offers of the base where the player is docked, and the number shown is simply the offer's
 * position in its list. Accepting copies an offer into the character's active slot, of which there
 * is one for trade and one for PvE, and then keeps it in the store. Showing and clearing work
 * anywhere and also take stored missions into account. Resource libraries are loaded before names
 * of goods, bases or factions are printed.
 */
#include "missions/mission_commands.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "common/player.h"
#include "db/mission_store.h"
#include "gamedata/resource_strings.h"
#include "missions/mission_id.h"
#include "missions/mission_names.h"
#include "missions/mission_state.h"
#include "missions/stored_missions.h"
#include "platform/game.h"
#include "progression/skills.h"
#include "util/text_format.h"

namespace {

// The offer index a mission number selects: number - 1 as an unsigned value,
// so 0 and numbers beyond 32 bits select nothing.
std::size_t offerIndex(std::wstring_view digits) {
  // 64 bits leave room for one more digit after a value that still fits 32 bits, so the test in
  // the loop runs before anything can overflow.
  int64_t number = 0;
  for (wchar_t digit : digits) {
    number = number * 10 + (digit - L'0');
    // The largest index fails the callers' size check, so a number that is too long ends as "not
    // found".
    if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<std::size_t>::max();
  }
  // "T3" gives index 2. "T0" gives -1, which as an unsigned value is 4294967295 and lies beyond
  // any real list.
  return static_cast<uint32_t>(static_cast<int32_t>(number) - 1);
}

// The result is 0 while the client is not docked.
uint dockedBase(uint clientID) {
  uint baseID = 0;
  pub::Player::GetBase(clientID, baseID);
  return baseID;
}

// "Transport <amount> units of <good> to <base>. Jumps: <j>, Reward: <money> Credits."
std::wstring tradeText(const TradeMission& mission, int units) {
  // The caller supplies the units: the full amount for an offer, the part still to be delivered
  // for an active mission.
  return formatText(L"Transport {} units of {} to {}. Jumps: {}, Reward: {} Credits.", units,
                    goodName(mission.good.nickname), baseName(mission.destinationBaseId), mission.jumps,
                    ToMoneyStr(mission.reward));
}

std::wstring pveText(const PveMission& mission) {
  return formatText(L"{}. Reward: {} Credits.", factionName(mission.enemyFaction),
                    ToMoneyStr(mission.reward));
}

void acceptTrade(uint clientID, CharacterMissions& missions, uint baseID, std::size_t index) {
  const auto* offers = tradeOffersAt(missions, baseID);
  // The index comes from what the player typed, so it must be checked before the list is accessed.
  if (!offers || index >= offers->size()) {
    PrintUserCmdText(clientID, L"Trade mission not found or no longer available.");
    return;
  }
  if (!isEmpty(missions.activeTrade)) {
    PrintUserCmdText(
        clientID,
        L"You already have an active trade mission. Please complete it before accepting a new one.");
    return;
  }
  // This is a copy: the offer stays on the board, and later progress of the active mission does
  // not change it.
  missions.activeTrade = (*offers)[index];
  keepTradeMission(activeCharacterFile(clientID), missions.activeTrade);
  sendTradeWaypoint(clientID, missions.activeTrade.destinationBaseId);
  loadResourceDlls();
  const TradeMission& mission = missions.activeTrade;
  PrintUserCmdText(clientID,
                   formatText(L"Trade mission accepted: Transport {} to {}. Jumps: {}, Reward: {} Credits.",
                              goodName(mission.good.nickname), baseName(mission.destinationBaseId),
                              mission.jumps, ToMoneyStr(mission.reward)));
}

void acceptPve(uint clientID, CharacterMissions& missions, uint baseID, std::size_t index) {
  auto offers = missions.pveOffers.find(baseID);
  if (offers == missions.pveOffers.end() || index >= offers->second.size()) {
    PrintUserCmdText(clientID, L"PvE mission not found or no longer available.");
    return;
  }
  if (!isEmpty(missions.activePve)) {
    PrintUserCmdText(
        clientID, L"You already have an active PvE mission. Please complete it before accepting a new one.");
    return;
  }
  // A reference, so the holder's name is written into the offer on the board and reaches the
  // active mission through the copy. It has to be set before the mission is kept.
  PveMission& offer = offers->second[index];
  offer.holderName = activeCharacterName(clientID);
  missions.activePve = offer;
  keepPveMission(activeCharacterFile(clientID), missions.activePve);
  loadResourceDlls();
  PrintUserCmdText(clientID, L"PvE mission accepted: Defeat " + pveText(missions.activePve));
}

}  // namespace

void missionCommand(uint clientID, const std::wstring& argument) {
  // Text of the wrong form is answered here with a hint. acceptMission parses the identifier again
  // because it can also be reached without this check.
  if (argument.empty()) {
    listMissions(clientID);
  } else if (parseMissionId(argument)) {
    acceptMission(clientID, argument);
  } else {
    PrintUserCmdText(clientID,
                     L"Invalid mission ID format. Please use the format /missions T<number> or PVE<number>.");
  }
}

void listMissions(uint clientID) {
  const uint baseID = dockedBase(clientID);
  if (baseID == 0) {
    PrintUserCmdText(clientID, L"You must be docked to see available missions.");
    return;
  }
  loadResourceDlls();
  // A character without an entry gives null, which then counts as having no offers of either kind.
  const CharacterMissions* missions = findMissions(activeCharacterFile(clientID));
  const auto* trade = missions ? tradeOffersAt(*missions, baseID) : nullptr;
  const auto* pve = missions ? pveOffersAt(*missions, baseID) : nullptr;
  bool printed = false;
  if (trade && !trade->empty()) {
    PrintUserCmdText(clientID, L"Missions on " + baseName(baseID));
    PrintUserCmdText(clientID, L"TradeMissions:");
    // Counting starts at 1 in list order, and offerIndex takes the 1 off again. Reordering a list
    // between showing and accepting would make the player get a different mission.
    int n = 0;
    for (const TradeMission& offer : *trade)
      PrintUserCmdText(clientID, formatText(L"Trade Mission (T{}): {}", ++n, tradeText(offer, offer.amount)));
    printed = true;
  }
  if (pve && !pve->empty()) {
    PrintUserCmdText(clientID, L"PvE Missions:");
    int n = 0;
    for (const PveMission& offer : *pve)
      PrintUserCmdText(clientID, formatText(L"PvE Mission (PVE{}): Fight {}", ++n, pveText(offer)));
    printed = true;
  }
  // The hint on how to accept appears only when at least one offer was listed.
  if (!printed) {
    PrintUserCmdText(clientID, L"No missions available.");
    return;
  }
  PrintUserCmdText(clientID, L"");
  PrintUserCmdText(clientID, L"To accept a mission, type /mission <MissionID>. Example: /mission T1.");
}

void acceptMission(uint clientID, const std::wstring& identifier) {
  const uint baseID = dockedBase(clientID);
  if (baseID == 0) {
    PrintUserCmdText(clientID, L"You must be docked to accept missions.");
    return;
  }
  const std::optional<MissionId> parts = parseMissionId(identifier);
  if (!parts) {
    PrintUserCmdText(clientID, L"Invalid mission ID. Please use the format /mission <Type><number>.");
    return;
  }
  // These are the letters as typed; the comparisons below are exact, so "pve1" parses but is
  // answered as an invalid type.
  const std::wstring_view letters = parts->letters;
  const std::size_t index = offerIndex(parts->digits);
  CharacterMissions* missions = findMissions(activeCharacterFile(clientID));
  if (!missions) {
    PrintUserCmdText(clientID, L"No missions found or no longer available.");
    return;
  }
  // The identifier ignores letter case, the kinds do not: "t1" is no kind.
  if (letters == L"T")
    acceptTrade(clientID, *missions, baseID, index);
  else if (letters == L"PVE")
    acceptPve(clientID, *missions, baseID, index);
  else
    PrintUserCmdText(clientID, L"Invalid mission type. Use T for Trade or PVE for PvE.");
}

void showActiveMissions(uint clientID) {
  // Also finds a mission that is kept only in the store, which a plain findMissions is not asked
  // to do. The result may be null.
  const CharacterMissions* missions =
      missionsWithStored(activeCharacterFile(clientID), activeCharacterName(clientID));
  if (!missions || (isEmpty(missions->activeTrade) && isEmpty(missions->activePve))) return;
  loadResourceDlls();
  const TradeMission& trade = missions->activeTrade;
  // Shows what is left to deliver: with 40 of 117 units delivered, the line says 77.
  if (!isEmpty(trade))
    PrintUserCmdText(clientID, L"Active Trade Mission: " + tradeText(trade, trade.amount - trade.delivered));
  if (!isEmpty(missions->activePve))
    PrintUserCmdText(clientID, L"Active PvE Mission: Defeat " + pveText(missions->activePve));
}

void clearActiveMission(uint clientID) {
  const std::string charfile = activeCharacterFile(clientID);
  CharacterMissions* missions = missionsWithStored(charfile, activeCharacterName(clientID));
  bool cleared = false;
  // Each slot is emptied on its own, so one command ends both missions, or just the one that
  // exists. The offer lists are not touched.
  if (missions && !isEmpty(missions->activeTrade)) {
    missions->activeTrade = {};
    cleared = true;
  }
  if (missions && !isEmpty(missions->activePve)) {
    missions->activePve = {};
    cleared = true;
  }
  // One call covers both kinds, as it goes by the character file. With nothing active the store is
  // left alone.
  if (cleared) deleteStoredMissions(charfile);
  PrintUserCmdText(clientID, cleared ? L"Active mission cleared." : L"No active mission to clear.");
}

// The handlers here return true whatever the outcome; the player learns of a refusal from the chat
// message alone.
bool missionUserCommand(uint clientID, const std::wstring&, const std::wstring& arguments, const wchar_t*) {
  missionCommand(clientID, arguments);
  return true;
}

bool activeMissionUserCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  showActiveMissions(clientID);
  return true;
}

bool clearMissionUserCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  clearActiveMission(clientID);
  return true;
}
