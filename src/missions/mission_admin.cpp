/*
 * Carries out an operator's request to end a character's missions and words the answer. The
 * request is checked in steps (form, right to change, character), and nothing is cleared until all
 * have passed. From then on the report works from the missions that the clearing handed back,
 * because the stored ones are gone. The wave ships and the remaining offers are counted last, from
 * the live tables.
 */
#include "missions/mission_admin.h"

#include <cstddef>
#include <unordered_set>

#include "common/player.h"
#include "gamedata/universe.h"
#include "missions/stored_missions.h"
#include "npc/npc_registry.h"
#include "util/text_format.h"

namespace {

std::wstring systemNickname(uint systemID) {
  const auto found = systemById.find(systemID);
  return found == systemById.end() ? formatText(L"system {}", systemID) : stows(found->second.nickname);
}

// The wave ships of the mission that are still in space.
std::size_t waveShipsOf(const PveMission& mission) {
  // Tag 0 stands for no wave. Without this test, mission ships that carry tag 0 themselves would
  // be counted as this mission's.
  if (mission.waveTag == 0) return 0;
  std::size_t ships = 0;
  for (const auto& [id, state] : npcStates)
    if (state.missionNpc && state.waveTag == mission.waveTag) ++ships;
  return ships;
}

// "offers kept: 4 trade and 2 PvE offers on 1 mission board", when the
// character has any offers.
void reportOffers(AdminReply& reply, const std::string& charfile) {
  const CharacterMissions* missions = findMissions(charfile);
  if (!missions) return;
  std::size_t trade = 0;
  std::size_t pve = 0;
  // A set, because one base can appear in both offer maps: 4 trade and 2 PvE offers at the same
  // base are one board.
  std::unordered_set<uint> boards;
  for (const auto& [base, offers] : missions->tradeOffers) {
    trade += offers.size();
    // A base visited without result keeps an empty list, which must not count as a board.
    if (!offers.empty()) boards.insert(base);
  }
  for (const auto& [base, offers] : missions->pveOffers) {
    pve += offers.size();
    if (!offers.empty()) boards.insert(base);
  }
  if (boards.empty()) return;
  reply.line(formatText(L"offers kept: {} trade and {} PvE offers on {} mission board{}", trade, pve,
                        boards.size(), boards.size() == 1 ? L"" : L"s"));
}

}  // namespace

std::wstring tradeMissionFacts(const TradeMission& mission) {
  return formatText(L"{} to {}, {} of {} delivered, reward {}", stows(mission.good.nickname),
                    stows(mission.destinationBaseNickname), mission.delivered, mission.amount,
                    mission.reward);
}

// An empty kind is how startEncounter leaves its missions; board offers carry "KILL".
std::wstring pveMissionFacts(const PveMission& mission) {
  return formatText(L"{} in {}, {} of {} waves spawned, {}, reward {}",
                    mission.kind.empty() ? std::wstring(L"encounter") : stows(mission.kind),
                    systemNickname(mission.systemId), mission.wavesSpawned, mission.waves,
                    mission.triggered ? L"triggered" : L"not triggered", mission.reward);
}

void missionAdminCommand(AdminReply& reply, AdminArguments arguments) {
  if (arguments.size() != 2 || ToLower(arguments[1]) != L"clear") {
    reply.error(L"usage: vexa mission NAME clear");
    return;
  }
  if (!reply.requireChangeRight()) return;
  const std::wstring& name = arguments[0];
  const std::optional<std::string> charfile = findCharacterFile(reply, name);
  if (!charfile) return;
  // Clears first and reports afterwards: the result holds the ended missions, and an empty one
  // means there was none of that kind.
  const ClearedMissions cleared = clearStoredMissions(*charfile, name);
  // Having nothing to clear is a success, not an error, and the offers are then not reported.
  if (isEmpty(cleared.trade) && isEmpty(cleared.pve)) {
    reply.line(L"no active mission");
    reply.ok();
    return;
  }
  // A client ID of 0 means that nobody is playing the character, so there is no one to tell.
  if (const uint clientID = clientOfCharacterFile(*charfile))
    PrintUserCmdText(clientID, L"An administrator has cleared your active missions.");
  if (!isEmpty(cleared.trade)) reply.line(L"trade mission cleared: " + tradeMissionFacts(cleared.trade));
  if (!isEmpty(cleared.pve)) {
    reply.line(L"PvE mission cleared: " + pveMissionFacts(cleared.pve));
    if (const std::size_t ships = waveShipsOf(cleared.pve))
      reply.line(formatText(L"wave ships left in space: {}", ships));
  }
  reportOffers(reply, *charfile);
  reply.ok();
}
