/*
 * Measures routes between systems and draws random mission destinations with them. shortestPath()
 * and jumpCount() share one integer-indexed link graph, rebuilt on demand when the catalogue
 * changes. A destination takes two steps: chooseSystem() draws a system, preferring one far enough
 * away, and its ID goes to chooseBase(), which draws among the bases there that the player's
 * reputation allows. A DestinationSearch remembers what it has looked up, so several draws for one
 * client cost little more than the first.
 */
#include "missions/route_planner.h"

#include <cstdlib>
#include <deque>
#include <optional>
#include <queue>
#include <unordered_map>

#include "gamedata/game_data.h"
#include "gamedata/universe.h"
#include "platform/game.h"

namespace {

// Systems after the 25th are not looked at, even when none has matched by then.
constexpr int kSystemsExamined = 25;  // of the universe enumeration
constexpr int kDestinationDraws = 25;
constexpr int kMinimumRouteSystems = 3;  // a drawn system is kept once its route has more than 2
constexpr float kLowestAttitude = -0.4f;

// The link graph by system index, and hop counts from each system asked
// about so far, built again after each load of the catalogue.
struct RouteIndex {
  struct Link {
    int to;
    int weight;
  };
  std::uint64_t edition = 0;  // gameDataEdition() when built
  std::size_t linkCount = 0;  // the size of systemLinks when built
  bool unitWeights = true;    // hop counts equal Dijkstra's only when every weight is 1
  std::unordered_map<std::string, int> indexOf;
  std::vector<std::string> names;  // by index
  // Each system's links in the order of systemLinks, every link both ways.
  std::vector<std::vector<Link>> links;
  std::vector<std::vector<int>>
      hops;  // [from][to]: links on a shortest route, -1 unreachable; filled per source
};

RouteIndex routeIndex;

// The index, built again when the catalogue was loaded or links were added.
const RouteIndex& currentRouteIndex() {
  // Only the edition and the number of links are compared; an edit that keeps both needs an
  // explicit buildRouteIndex() to take effect.
  if (routeIndex.edition != gameDataEdition() || routeIndex.linkCount != systemLinks.size())
    buildRouteIndex();
  return routeIndex;
}

// Breadth-first search from one system, run once per source. A filled row holds at least the
// source itself, so an empty row means not searched yet.
const std::vector<int>& hopsFrom(int source) {
  std::vector<int>& row = routeIndex.hops[source];
  if (!row.empty()) return row;
  // The -1 also serves as the not-visited mark, so a system enters the queue once, at its smallest
  // hop count.
  row.assign(routeIndex.links.size(), -1);
  std::deque<int> queue{source};
  row[source] = 0;
  while (!queue.empty()) {
    int current = queue.front();
    queue.pop_front();
    for (const RouteIndex::Link& link : routeIndex.links[current])
      if (row[link.to] < 0) {
        row[link.to] = row[current] + 1;
        queue.push_back(link.to);
      }
  }
  return row;
}

}  // namespace

void buildRouteIndex() {
  // Starting from a fresh index also drops the hop rows, which belong to the old numbering.
  routeIndex = RouteIndex{};
  routeIndex.edition = gameDataEdition();
  routeIndex.linkCount = systemLinks.size();
  // Numbers systems in order of first appearance: the map's size before insertion is the new
  // index, so names and links must grow by one in the same step.
  auto index = [](const std::string& nickname) {
    auto [it, inserted] =
        routeIndex.indexOf.try_emplace(nickname, static_cast<int>(routeIndex.indexOf.size()));
    if (inserted) {
      routeIndex.names.push_back(nickname);
      routeIndex.links.emplace_back();
    }
    return it->second;
  };
  for (const SystemLink& link : systemLinks) {
    if (link.weight != 1) routeIndex.unitWeights = false;
    // Both indexes are taken before links is touched, because index() can grow that vector and
    // move its rows.
    int a = index(link.first), b = index(link.second);
    routeIndex.links[a].push_back({b, link.weight});
    routeIndex.links[b].push_back({a, link.weight});
  }
  routeIndex.hops.resize(routeIndex.links.size());
}

// Dijkstra's search over link weights, which must not be negative. Returns the systems from start
// to end, both included, or an empty list when there is no route.
std::vector<std::string> shortestPath(const std::string& from, const std::string& to) {
  if (systemLinks.empty()) return {};
  if (from == to) return {from};  // the search starts at `from` and ends there at once
  const RouteIndex& index = currentRouteIndex();
  auto start = index.indexOf.find(from), end = index.indexOf.find(to);
  if (start == index.indexOf.end() || end == index.indexOf.end()) return {};
  const int source = start->second, target = end->second;

  struct Entry {
    int system;
    int distance;
  };
  // A new entry rises only past entries of strictly greater distance.
  auto greater = [](const Entry& a, const Entry& b) { return a.distance > b.distance; };
  std::priority_queue<Entry, std::vector<Entry>, decltype(greater)> heap(greater);
  std::vector<std::optional<int>> distance(index.links.size());
  std::vector<int> predecessor(index.links.size(), -1);
  heap.push({source, 0});
  distance[source] = 0;
  bool reached = false;
  while (!heap.empty()) {
    const Entry entry = heap.top();
    heap.pop();
    // The target counts as reached when it leaves the heap, not when first seen: a direct link of
    // weight 5 enters it at 5, but a detour of 1 + 1 enters at 2 and comes out first.
    if (entry.system == target) {
      reached = true;
      break;
    }
    for (const RouteIndex::Link& link : index.links[entry.system]) {
      int d = entry.distance + link.weight;
      // On a tie the route found first stays. Outdated heap entries are left in place; they come
      // out later with a larger distance and improve nothing.
      if (distance[link.to] && d >= *distance[link.to]) continue;
      distance[link.to] = d;
      predecessor[link.to] = entry.system;
      heap.push({link.to, d});
    }
  }
  if (!reached) return {};
  std::vector<std::string> route;
  // The predecessors lead backwards from the target, so the route is collected in reverse and
  // turned round on return.
  for (int current = target; current != source; current = predecessor[current])
    route.push_back(index.names[current]);
  route.push_back(from);
  return {route.rbegin(), route.rend()};
}

// Counts systems, not links: A to B to C has 2 hops and gives 3. No route or an unknown system
// gives 0, while equal names give 1 without a lookup.
int jumpCount(const std::string& from, const std::string& to) {
  if (systemLinks.empty()) return 0;
  // Called for the rebuild alone; hopsFrom() below needs the writable routeIndex to store its row.
  currentRouteIndex();
  if (!routeIndex.unitWeights) return static_cast<int>(shortestPath(from, to).size());
  if (from == to) return 1;  // the search starts at `from` and ends there at once
  auto a = routeIndex.indexOf.find(from), b = routeIndex.indexOf.find(to);
  if (a == routeIndex.indexOf.end() || b == routeIndex.indexOf.end()) return 0;
  int hops = hopsFrom(a->second)[b->second];
  return hops < 0 ? 0 : hops + 1;
}

DestinationSearch::DestinationSearch(uint clientID) : clientID_(clientID) {}

void DestinationSearch::findSystems() {
  found_ = true;
  uint currentSystem = 0;
  pub::Player::GetSystem(clientID_, currentSystem);
  char currentNickname[1024] = "";
  pub::GetSystemNickname(currentNickname, sizeof currentNickname, currentSystem);
  currentNickname_ = currentNickname;

  const Universe::ISystem* system = Universe::GetFirstSystem();
  for (int examined = 0; system != nullptr && examined < kSystemsExamined;
       ++examined, system = Universe::GetNextSystem()) {
    for (const std::string& fragment : missionDestinationSystems)
      if (system->nickname.find(fragment) != std::string::npos) {
        systems_.push_back({system->nickname, std::nullopt, std::nullopt});
        // Lists a system once even if several fragments match, so it is not drawn more often than
        // others.
        break;
      }
  }
}

uint DestinationSearch::chooseSystem() {
  if (!found_) findSystems();
  if (systems_.empty()) return 0;

  CandidateSystem* drawn = nullptr;
  // Draws may repeat, and the last one stands even if its route is too short. With a single
  // candidate 2 systems away, all 25 draws hit it and it is returned; its jump count is computed
  // only once.
  for (int draw = 0; draw < kDestinationDraws; ++draw) {
    drawn = &systems_[static_cast<std::size_t>(rand()) % systems_.size()];
    if (!drawn->jumps) drawn->jumps = jumpCount(currentNickname_, drawn->nickname);
    if (*drawn->jumps >= kMinimumRouteSystems) break;
  }
  if (!drawn->systemID) drawn->systemID = Universe::get_system_id(drawn->nickname.c_str());
  return *drawn->systemID;
}

MissionDestination DestinationSearch::chooseBase(uint systemID) {
  if (systemID == 0) return {};
  // An empty result is remembered too, so a system without a suitable base is not scanned again.
  auto [known, inserted] = candidates_.try_emplace(systemID);
  std::vector<MissionDestination>& candidates = known->second;
  if (inserted) {
    if (bases_.empty()) {
      bases_.reserve(lstBases.size());
      // The entries point into lstBases, whose elements must stay in place while this search is in
      // use.
      for (const BASE_INFO& base : lstBases) bases_.push_back({base.iSystemID, &base});
    }
    for (const auto& [baseSystem, entry] : bases_) {
      if (baseSystem != systemID) continue;
      const BASE_INFO& base = *entry;
      int solarReputation = 0;
      pub::SpaceObj::GetSolarRep(base.iObjectID, solarReputation);
      uint faction = 0;
      pub::Reputation::GetAffiliation(solarReputation, faction);
      if (faction == static_cast<uint>(-1)) continue;
      int playerReputation = 0;
      pub::Player::GetRep(clientID_, playerReputation);
      float attitude = 0;
      pub::Reputation::GetGroupFeelingsTowards(playerReputation, faction, attitude);
      if (!(attitude >= kLowestAttitude)) continue;  // also refuses NaN
      if (ToLower(base.scBasename).find("base") == std::string::npos) continue;
      candidates.push_back({base.iBaseID, base.iSystemID, base.scBasename});
    }
  }
  if (candidates.empty()) return {};
  return candidates[static_cast<std::size_t>(rand()) % candidates.size()];
}

// Uses a throwaway search, so nothing is remembered between calls; repeated draws are cheaper on
// one DestinationSearch.
uint chooseDestinationSystem(uint clientID) {
  return DestinationSearch(clientID).chooseSystem();
}

MissionDestination chooseDestinationBase(uint systemID, uint clientID) {
  return DestinationSearch(clientID).chooseBase(systemID);
}
