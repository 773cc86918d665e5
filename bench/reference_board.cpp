/*
 * Makes a base's offers without a route index, as a yardstick for timing. onBaseEnterWith stores
 * the hop counter to use and fills whichever of the character's two offer lists is lacking at the
 * base; each trade offer then draws a system, a base in it and its numbers, asking the stored
 * counter how far off the system is. Destinations are drawn with rand() and an offer's numbers
 * from an engine seeded once per list, so the count and order of the draws are part of the result:
 * one more or one less shifts those after it.
 */
#include "reference_board.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/player.h"
#include "gamedata/universe.h"
#include "missions/mission_board.h"
#include "missions/mission_draws.h"
#include "missions/mission_state.h"
#include "missions/route_planner.h"
#include "platform/game.h"
#include "util/seed_buffer.h"

namespace bench {
namespace {

// The planner's constants and the board's, as in the plugin.
constexpr int kSystemsExamined = 25;
constexpr int kDestinationDraws = 25;
// Counts both ends, so 3 means at least two links away.
constexpr int kMinimumRouteSystems = 3;
// With 25 draws in each attempt, one offer can cost up to 625 hop counts, plus one for its pay.
constexpr int kDestinationAttempts = 25;

constexpr float kLowestAttitude = -0.4f;

// Dijkstra as first written: a fresh string-keyed adjacency for every search.
std::vector<std::string> referenceShortestPath(const std::string& from, const std::string& to) {
  if (systemLinks.empty()) return {};
  std::unordered_map<std::string, std::vector<std::pair<std::string, int>>> adjacency;
  for (const SystemLink& link : systemLinks) {
    adjacency[link.first].emplace_back(link.second, link.weight);
    adjacency[link.second].emplace_back(link.first, link.weight);
  }
  struct Entry {
    std::string nickname;
    int distance;
    std::string predecessor;
  };
  // A new entry rises only past entries of strictly greater distance.
  auto greater = [](const Entry& a, const Entry& b) { return a.distance > b.distance; };
  // priority_queue puts its largest element on top; the reversed comparison makes that the
  // shortest distance.
  std::priority_queue<Entry, std::vector<Entry>, decltype(greater)> heap(greater);
  std::unordered_map<std::string, int> distance;
  std::unordered_map<std::string, std::string> predecessor;
  heap.push({from, 0, ""});
  distance[from] = 0;
  bool reached = false;
  while (!heap.empty()) {
    Entry entry = heap.top();
    heap.pop();
    // The goal counts when popped, not when first seen, as only then is its distance final. With
    // links A-B of 5, A-C of 1 and C-B of 1, B is pushed at 5, again at 2 through C, and popped at
    // 2: the route is A, C, B.
    if (entry.nickname == to) {
      reached = true;
      break;
    }
    auto links = adjacency.find(entry.nickname);
    if (links == adjacency.end()) continue;
    for (const auto& [neighbour, weight] : links->second) {
      int d = entry.distance + weight;
      auto known = distance.find(neighbour);
      // On equal distance the route found first stays. Outdated heap entries need no check of
      // their own: the better entry was popped before them, so they improve nothing here.
      if (known != distance.end() && d >= known->second) continue;
      distance[neighbour] = d;
      predecessor[neighbour] = entry.nickname;
      heap.push({neighbour, d, entry.nickname});
    }
  }
  if (!reached) return {};
  std::vector<std::string> route;
  // Walks back from the goal, hence the reversal below. If both ends are the same system the loop
  // does not run and the route is that one system.
  for (std::string current = to; current != from; current = predecessor[current]) route.push_back(current);
  route.push_back(from);
  return {route.rbegin(), route.rend()};
}

// A hop count as first written: a fresh adjacency and one search per call.
int strawmanJumpCount(const std::string& from, const std::string& to) {
  // Systems on the route, not links: 1 for the same system, 0 when there is no route.
  return static_cast<int>(referenceShortestPath(from, to).size());
}

// The adjacency a plain program builds once: each system numbered, each
// distinct link once in each direction with its lowest weight.
struct Adjacency {
  std::unordered_map<std::string, int> index;
  std::vector<std::vector<std::pair<int, int>>> links;  // by system: (neighbour, weight)
  std::size_t builtFrom = 0;                            // the size of systemLinks then
};

// Rebuilds when the length of systemLinks differs from the one last built from; otherwise the
// earlier result is handed out again.
Adjacency& adjacency() {
  static Adjacency built;
  if (built.builtFrom == systemLinks.size() && !built.index.empty()) return built;
  built = {};
  // A new name gets the current row count as its number and then its row, which keeps index and
  // links in step.
  auto number = [](const std::string& name) {
    const auto [at, added] = built.index.try_emplace(name, static_cast<int>(built.links.size()));
    if (added) built.links.emplace_back();
    return at->second;
  };
  std::unordered_map<uint64_t, int> lowest;  // by the pair of numbers, either way
  for (const SystemLink& link : systemLinks) {
    const int a = number(link.first), b = number(link.second);
    // Smaller number in the high half, so that a link from 7 to 3 and one from 3 to 7 share a key
    // and only the lower weight survives.
    const uint64_t key =
        (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint32_t>(std::max(a, b));
    const auto [at, added] = lowest.try_emplace(key, link.weight);
    if (!added) at->second = std::min(at->second, link.weight);
  }
  // The map's order is unspecified but does not sway the search: neighbours are relaxed
  // independently, and the heap orders its entries by distance, then number.
  for (const auto& [key, weight] : lowest) {
    const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
    built.links[static_cast<std::size_t>(a)].emplace_back(b, weight);
    built.links[static_cast<std::size_t>(b)].emplace_back(a, weight);
  }
  built.builtFrom = systemLinks.size();
  return built;
}

// A hop count as a plain program makes it: one Dijkstra search over the
// adjacency built once, counting the systems on the route it finds.
int sensibleJumpCount(const std::string& from, const std::string& to) {
  const Adjacency& graph = adjacency();
  const auto start = graph.index.find(from), goal = graph.index.find(to);
  // A name that occurs in no link reaches only itself. This gives 1 or 0 just as the strawman
  // does, including 0 when there are no links at all.
  if (start == graph.index.end() || goal == graph.index.end()) return from == to && !systemLinks.empty();
  const std::size_t systems = graph.links.size();
  std::vector<int> distance(systems, std::numeric_limits<int>::max()), hops(systems, 0);
  using Entry = std::pair<int, int>;  // (distance, system)
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
  distance[static_cast<std::size_t>(start->second)] = 0;
  hops[static_cast<std::size_t>(start->second)] = 1;
  heap.push({0, start->second});
  while (!heap.empty()) {
    const auto [d, at] = heap.top();
    heap.pop();
    if (at == goal->second) return hops[static_cast<std::size_t>(at)];
    // An improved system is pushed again rather than moved in the heap, so its older, longer entry
    // turns up later and is dropped here.
    if (d > distance[static_cast<std::size_t>(at)]) continue;
    for (const auto& [neighbour, weight] : graph.links[static_cast<std::size_t>(at)]) {
      const std::size_t n = static_cast<std::size_t>(neighbour);
      if (d + weight >= distance[n]) continue;
      distance[n] = d + weight;
      hops[n] = hops[static_cast<std::size_t>(at)] + 1;
      heap.push({distance[n], neighbour});
    }
  }
  return 0;
}

// The hop count the reference uses: the strawman's or the plain program's.
using JumpCount = int (*)(const std::string& from, const std::string& to);
// Shared by the destination draw and the pay, so both measure with the same counter;
// onBaseEnterWith sets it on each call.
JumpCount referenceJumpCount = &strawmanJumpCount;

std::string systemNickname(uint systemID) {
  char buffer[256] = {};
  pub::GetSystemNickname(buffer, sizeof buffer, systemID);
  return buffer;
}

uint referenceChooseDestinationSystem(uint clientID) {
  uint currentSystem = 0;
  pub::Player::GetSystem(clientID, currentSystem);
  char currentNickname[1024] = "";
  pub::GetSystemNickname(currentNickname, sizeof currentNickname, currentSystem);

  std::vector<std::string> candidates;
  const Universe::ISystem* system = Universe::GetFirstSystem();
  for (int examined = 0; system != nullptr && examined < kSystemsExamined;
       ++examined, system = Universe::GetNextSystem()) {
    for (const std::string& fragment : missionDestinationSystems)
      if (system->nickname.find(fragment) != std::string::npos) {
        candidates.push_back(system->nickname);
        // One match is enough: a system listed twice would be drawn twice as often.
        break;
      }
  }
  if (candidates.empty()) return 0;

  std::string drawn;
  // Stops at the first system far enough away; one without a route counts 0 and is refused as too
  // near. If all draws fail, the last one stands.
  for (int draw = 0; draw < kDestinationDraws; ++draw) {
    drawn = candidates[static_cast<std::size_t>(rand()) % candidates.size()];
    if (referenceJumpCount(currentNickname, drawn) >= kMinimumRouteSystems) break;
  }
  return Universe::get_system_id(drawn.c_str());
}

// Every base of the host's list examined again for each draw.
MissionDestination referenceChooseDestinationBase(uint systemID, uint clientID) {
  if (systemID == 0) return {};
  std::vector<MissionDestination> candidates;
  for (const BASE_INFO& base : lstBases) {
    if (base.iSystemID != systemID) continue;
    int solarReputation = 0;
    pub::SpaceObj::GetSolarRep(base.iObjectID, solarReputation);
    uint faction = 0;
    pub::Reputation::GetAffiliation(solarReputation, faction);
    if (faction == static_cast<uint>(-1)) continue;
    int playerReputation = 0;
    pub::Player::GetRep(clientID, playerReputation);
    float attitude = 0;
    pub::Reputation::GetGroupFeelingsTowards(playerReputation, faction, attitude);
    if (!(attitude >= kLowestAttitude)) continue;  // also refuses NaN
    if (ToLower(base.scBasename).find("base") == std::string::npos) continue;
    candidates.push_back({base.iBaseID, base.iSystemID, base.scBasename});
  }
  // Returns before rand() is called, so an empty list uses up no draw.
  if (candidates.empty()) return {};
  return candidates[static_cast<std::size_t>(rand()) % candidates.size()];
}

MissionDestination referenceChooseDestination(uint clientID) {
  for (int attempt = 0; attempt < kDestinationAttempts; ++attempt) {
    MissionDestination destination =
        referenceChooseDestinationBase(referenceChooseDestinationSystem(clientID), clientID);
    // A chosen base has "base" in its name, so an empty nickname can only mean failure. The next
    // attempt draws the system anew as well.
    if (!destination.baseNickname.empty()) return destination;
  }
  return {};
}

// The two formulas meet at 4, where both give 80,000; from there each further system adds 40,000
// instead of 20,000, so 5 pays 120,000.
int basePay(int jumps) {
  return jumps <= 4 ? jumps * 20000 : (jumps - 2) * 40000;
}

std::vector<TradeMission> referenceGenerateTradeMissions(uint clientID, uint baseID, int count) {
  const std::vector<MarketGoodEntry> goods = selectMissionGoods(baseID, count);
  uint systemID = 0;
  pub::Player::GetSystem(clientID, systemID);
  const std::string here = systemNickname(systemID);
  if (count <= 0) return {};

  std::mt19937 generator(nextSeed());  // the standard engine, as first written
  // One offer in a list of three or more gets the small amount of 50 to 80. In shorter lists -1
  // matches no offer, and nothing is drawn for it.
  const int special = count >= 3 ? uniformInt(generator, 0, count - 1) : -1;
  std::vector<TradeMission> missions;
  for (int i = 0; i < count; ++i) {
    const MissionDestination destination = referenceChooseDestination(clientID);
    const int jumps = referenceJumpCount(here, systemNickname(destination.systemID));
    const int amount = i == special ? uniformInt(generator, 50, 80) : uniformInt(generator, 50, 1000);
    // Separate statements fix the order of the draws: amount, pay factor, doubling. For 5 systems
    // and a factor draw of 0.5 the pay is 180,000, or 360,000 when doubled.
    int reward = static_cast<int>(basePay(jumps) * (1.0 + uniformUnit(generator)));
    if (uniformInt(generator, 1, 10) == 1) reward *= 2;
    // Comes after the draws on purpose: an offer without a good is left out, yet its destination
    // has used up its rand() calls, so later users of rand() find the same sequence.
    if (i >= static_cast<int>(goods.size())) continue;
    missions.push_back({goods[static_cast<std::size_t>(i)], destination.baseID, destination.systemID,
                        destination.baseNickname, jumps, reward, amount, 0, baseID});
  }
  return missions;
}

void onBaseEnterWith(JumpCount jumps, uint baseID, uint clientID) {
  referenceJumpCount = jumps;
  CharacterMissions& missions = missionsFor(activeCharacterFile(clientID));
  // Tests for an entry, not for offers: a list that came out empty is kept and not made again at
  // the next docking.
  if (!missions.tradeOffers.contains(baseID))
    missions.tradeOffers.emplace(baseID, referenceGenerateTradeMissions(clientID, baseID, 5));
  if (!missions.pveOffers.contains(baseID))
    missions.pveOffers.emplace(baseID, generatePveMissions(clientID, baseID));
  if (!missions.tradeOffers[baseID].empty() && !missions.pveOffers[baseID].empty())
    PrintUserCmdText(clientID, L"Missions available. Type /mission to view the Mission list.");
}

}  // namespace

void referenceOnBaseEnter(uint baseID, uint clientID) {
  onBaseEnterWith(&strawmanJumpCount, baseID, clientID);
}

// The first call after the number of links changes also pays for building the adjacency; later
// calls only search it.
void sensibleOnBaseEnter(uint baseID, uint clientID) {
  onBaseEnterWith(&sensibleJumpCount, baseID, clientID);
}

}  // namespace bench
