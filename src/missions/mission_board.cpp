/*
 * Fills a character's mission board at a base and holds the rules for pay and for the enemy
 * faction. On docking, onBaseEnter makes the two offer lists if that base has none yet and stores
 * them with the character. Trade offers join a random good of the base's market to a destination
 * from the route planner; PvE offers join a drawn size and position to an enemy of the local
 * faction. The encounter command shares encounterFaction, so both kinds of PvE mission follow the
 * same rule.
 */
#include "missions/mission_board.h"

#include <algorithm>

#include "common/player.h"
#include "gamedata/factions.h"
#include "gamedata/universe.h"
#include "missions/mission_draws.h"
#include "missions/route_planner.h"
#include "npc/npc_spawn.h"
#include "platform/game.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

// How often a destination is drawn before the mission goes nowhere.
constexpr int kDestinationAttempts = 25;

// The system's nickname as the game writes it into a 1024-character buffer;
// empty for an unknown system.
std::string systemNickname(uint systemID) {
  char buffer[1024] = {};
  pub::GetSystemNickname(buffer, sizeof buffer, systemID);
  return buffer;
}

// Each attempt draws a new system as well as a new base. After 25 failures the result has an empty
// base nickname.
MissionDestination chooseDestination(DestinationSearch& search) {
  for (int attempt = 0; attempt < kDestinationAttempts; ++attempt) {
    MissionDestination destination = search.chooseBase(search.chooseSystem());
    if (!destination.baseNickname.empty()) return destination;
  }
  return {};
}

// Four jumps pay 4 x 20000, five pay only 3 x 40000: the pay rises in steps.
int basePay(int jumps) {
  return jumps <= 4 ? jumps * 20000 : (jumps - 2) * 40000;
}

}  // namespace

int tradeReward(int jumps, double unit) {
  // Five jumps with unit 0.25 pay 120000 * 1.25 = 150000. As unit stays below 1, the pay stays
  // below twice the base pay.
  return static_cast<int>(basePay(jumps) * (1.0 + unit));
}

void onBaseEnter(uint baseID, uint clientID) {
  CharacterMissions& missions = missionsFor(activeCharacterFile(clientID));
  // Tests for the key, not for offers: a list that came out empty is kept as well and is not drawn
  // again at the next docking.
  if (!missions.tradeOffers.contains(baseID))
    missions.tradeOffers.emplace(baseID, generateTradeMissions(clientID, baseID, 5));
  if (!missions.pveOffers.contains(baseID))
    missions.pveOffers.emplace(baseID, generatePveMissions(clientID, baseID));
  if (!missions.tradeOffers[baseID].empty() && !missions.pveOffers[baseID].empty())
    PrintUserCmdText(clientID, L"Missions available. Type /mission to view the Mission list.");
}

std::vector<MarketGoodEntry> selectMissionGoods(uint baseID, int count) {
  BaseMarket market;
  if (auto base = baseById.find(baseID); base == baseById.end())
    consoleWarning(formatText(L"Keine Basis mit der ID gefunden: {}\n", baseID));
  else
    findMarketForBase(base->second, market);

  // Goods not meant for missions are passed over and later ones take their place, so the result
  // falls short only when too few are left: with 7 goods, 3 of them marked, a count of 5 yields 4.
  const int n = std::min(count, static_cast<int>(market.goods.size()));
  std::vector<MarketGoodEntry> shuffled = market.goods;
  LazyMt19937 generator = newMissionGenerator();
  std::shuffle(shuffled.begin(), shuffled.end(), generator);
  std::vector<MarketGoodEntry> taken;
  for (const MarketGoodEntry& entry : shuffled) {
    if (static_cast<int>(taken.size()) >= n) break;
    if (!entry.notForMissions) taken.push_back(entry);
  }
  if (taken.empty()) consoleWarning(L"Keine Handelsgüter ausgewählt.\n");
  return taken;
}

std::vector<TradeMission> generateTradeMissions(uint clientID, uint baseID, int count) {
  const std::vector<MarketGoodEntry> goods = selectMissionGoods(baseID, count);
  uint systemID = 0;
  pub::Player::GetSystem(clientID, systemID);
  const std::string here = systemNickname(systemID);
  if (count <= 0) return {};

  LazyMt19937 generator = newMissionGenerator();
  // One offer of a full board asks for a small amount only.
  const int special = count >= 3 ? uniformInt(generator, 0, count - 1) : -1;
  DestinationSearch search(clientID);
  std::vector<TradeMission> missions;
  for (int i = 0; i < count; ++i) {
    const MissionDestination destination = chooseDestination(search);
    const int jumps = jumpCount(here, systemNickname(destination.systemID));
    // The special index may fall on a draw that has no good, and then no small offer appears. An
    // index of -1 matches no draw.
    const int amount = i == special ? uniformInt(generator, 50, 80) : uniformInt(generator, 50, 1000);
    int reward = tradeReward(jumps, uniformUnit(generator));
    // One offer in ten pays double, on top of the random share already in the reward.
    if (uniformInt(generator, 1, 10) == 1) reward *= 2;
    // The draws of an i without a good are made all the same.
    if (i >= static_cast<int>(goods.size())) continue;
    // Offer i takes goods[i], so one market entry never yields two offers.
    missions.push_back({goods[static_cast<std::size_t>(i)], destination.baseID, destination.systemID,
                        destination.baseNickname, jumps, reward, amount, 0, baseID});
  }
  return missions;
}

std::optional<std::string> encounterFaction(uint systemID, uint baseID) {
  if (baseID != 0) {
    auto base = baseById.find(baseID);
    // An unknown base gives an empty name rather than no value, so callers carry on. The exclusion
    // of systems below is not consulted while docked.
    return base == baseById.end() ? std::string() : baseFaction(systemID, base->second.nickname);
  }
  auto system = systemById.find(systemID);
  const SystemDef none;
  // `def` refers to `none` or to the table entry without a copy, so `none` must live as long as
  // `def` is used.
  const SystemDef& def = system == systemById.end() ? none : system->second;
  if (pveExcludedSystems.contains(def.nickname)) return std::nullopt;
  return def.localFaction;
}

std::vector<PveMission> generatePveMissions(uint clientID, uint baseID) {
  uint systemID = 0;
  pub::Player::GetSystem(clientID, systemID);
  const std::optional<std::string> faction = encounterFaction(systemID, baseID);
  if (!faction) return {};

  // Built once before the loop, since measuring the distance to every object of the system for
  // each draw would repeat the same work.
  const EncounterGrid grid(systemID, 5000.0f);
  std::vector<std::string> used;
  std::vector<PveMission> missions;
  for (int offer = 0; offer < kPveDrawsPerBoard; ++offer) {
    PveMission mission;
    mission.npcsPerWave = drawWeighted({5, 6, 7, 8}, {50, 20, 20, 10});
    mission.waves = drawWeighted({1, 2, 3, 4, 5}, {30, 25, 25, 10, 10});
    // The smallest mission, 1 wave of 5, pays (5 + 32) * 6250 = 231250; the largest, 5 waves of 8,
    // pays (40 + 32) * 6250 = 450000.
    mission.reward = (mission.waves * mission.npcsPerWave + 32) * 6250;
    mission.position = grid.draw();
    NpcSelection selection = chooseEnemyFighter(*faction, used);
    // Noted before the check below, so later draws also learn of a faction whose draw is
    // discarded. It must come before the move further down, which takes the name out of
    // `selection`.
    used.push_back(selection.affiliation);
    // No offer names an enemy whose ships cannot be spawned ("Fight Object
    // Unknown"): such a draw makes none, and the board has fewer offers.
    if (!missionShipKnown(selection.archetype, selection.affiliation)) continue;
    mission.kind = "KILL";
    mission.systemId = systemID;
    mission.npcArchetype = std::move(selection.archetype);
    mission.enemyFaction = std::move(selection.affiliation);
    mission.offeringBaseId = baseID;
    missions.push_back(std::move(mission));
  }
  return missions;
}
