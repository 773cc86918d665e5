/*
 * Plays a dock at one base after another with a single simulated character and turns the boards it
 * finds into report lines. The plugin's registries are reset and the random sources seeded again
 * before each dock, so no board depends on the one before. Counts and rewards gather in a
 * BoardSummary, whose rewards are sorted only after the last dock; the median, the check for
 * unpaid offers and the text lines rely on that order.
 */
#include "board_summary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/player.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/universe.h"
#include "missions/mission_board.h"
#include "missions/mission_state.h"
#include "output/transcript.h"
#include "server/server.h"

namespace check {

namespace {

constexpr uint kClient = 1;

// The runtime's rand() and the system's random source, fixed for one dock.
void fixRandomSources(uint32_t seed) {
  // Both sources have to be set, as a draw left unseeded would make the report differ from run to
  // run.
  srand(seed);
  sim::World& world = sim::world();
  world.randomValues.clear();
  // The arithmetic is unsigned and wraps at 32 bits: seed 1 gives 2654435761, then 2654476264,
  // while seed 2 starts at 1013904226.
  for (uint32_t i = 0; i < 64; ++i) world.randomValues.push_back(seed * 2654435761u + i * 40503u);
  world.randomIndex = 0;
}

std::string lower(std::string text) {
  // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The list must not be empty, since the even branch would then read before its start. {100, 201}
// gives 301 / 2 = 150; the sum is taken as long long because two large ints could overflow.
int medianReward(const std::vector<int>& sorted) {
  const std::size_t middle = sorted.size() / 2;
  if (sorted.size() % 2 == 1) return sorted[middle];
  return static_cast<int>((static_cast<long long>(sorted[middle - 1]) + sorted[middle]) / 2);
}

// Sorted rewards have their largest at the back, so a 0 there means that none is above 0.
bool paysNothing(int jumps, const std::vector<int>& sorted) {
  return jumps == 0 && !sorted.empty() && sorted.back() == 0;
}

BoardSummary playFirstDocks() {
  BoardSummary summary;
  sim::login(kClient, "vexa-check");
  sim::createCharacter(kClient, L"Checker", "PLAYER_PVE");
  sim::selectCharacter(kClient, L"Checker");
  const std::string charfile = activeCharacterFile(kClient);

  // The nickname order decides which seed a base gets, whatever order baseById walks in. A base
  // added to the catalogue therefore shifts the seeds, and so the boards, of the bases after it.
  std::vector<std::pair<uint, const BaseDef*>> bases;
  for (const auto& [id, base] : baseById) bases.emplace_back(id, &base);
  std::sort(bases.begin(), bases.end(), [](const auto& a, const auto& b) {
    return lower(a.second->nickname) < lower(b.second->nickname);
  });
  uint32_t seed = 0;
  for (const auto& [baseID, base] : bases) {
    // Has to come before onBaseEnter: offers kept from an earlier dock would otherwise count as
    // this one's.
    resetPluginRegistries();
    sim::ClientState& client = *sim::client(kClient);
    client.baseID = baseID;
    client.systemID = CreateID(base->system.c_str());
    client.shipID = 0;
    fixRandomSources(++seed);
    onBaseEnter(baseID, kClient);
    sim::transcript().clear();
    CharacterMissions& missions = missionsFor(charfile);
    BaseBoard board{base->nickname, base->system};
    for (const TradeMission& offer : missions.tradeOffers[baseID]) {
      ++board.tradeOffers;
      summary.rewardsByJumps[offer.jumps].push_back(offer.reward);
    }
    board.pveOffers = static_cast<int>(missions.pveOffers[baseID].size());
    // Each draw gives at most one offer, so the draws left over are those that made none.
    board.pveNotMade = kPveDrawsPerBoard - board.pveOffers;
    summary.pveDraws += kPveDrawsPerBoard;
    summary.pveNotMade += board.pveNotMade;
    summary.bases.push_back(board);
  }
  resetPluginRegistries();
  // summaryLines takes the front as the minimum and the back as the maximum, which holds only from
  // here on.
  for (auto& [jumps, rewards] : summary.rewardsByJumps) std::sort(rewards.begin(), rewards.end());
  return summary;
}

std::vector<std::string> summaryLines(const BoardSummary& summary) {
  std::vector<std::string> lines;
  for (const BaseBoard& board : summary.bases) {
    std::string line = "board | " + board.base + " | " + std::to_string(board.tradeOffers) + " trade, " +
                       std::to_string(board.pveOffers) + " PvE offers";
    if (board.pveNotMade > 0)
      line += ", " + std::to_string(board.pveNotMade) + " not made for want of an enemy";
    lines.push_back(line);
  }
  // A jump count enters the map only together with a reward, so front(), back() and medianReward
  // find at least one element.
  for (const auto& [jumps, rewards] : summary.rewardsByJumps) {
    std::string line = "rewards | " + std::to_string(jumps) + " jumps | " + std::to_string(rewards.size()) +
                       " offers | min " + std::to_string(rewards.front()) + ", median " +
                       std::to_string(medianReward(rewards)) + ", max " + std::to_string(rewards.back());
    if (paysNothing(jumps, rewards)) line += std::string(" | ") + kPayNothing;
    lines.push_back(line);
  }
  lines.push_back("PvE offers not made for want of an enemy: " + std::to_string(summary.pveNotMade) + " of " +
                  std::to_string(summary.pveDraws) + " draws");
  return lines;
}

}  // namespace check
