// The route planner of trade missions: hop counts between systems over the
// jump links of the catalogue, and the choice of a destination system and base.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/host.h"

// Where a trade mission leads; all zero and empty when nothing was found.
struct MissionDestination {
  uint baseID = 0;
  uint systemID = 0;
  std::string baseNickname;  // in the case the host's base list holds it
};

// One shortest route from `from` to `to` over systemLinks (Dijkstra over the
// link weights, every link used both ways, over the adjacency of
// buildRouteIndex), both ends included; empty when there is no route or no
// link at all.
std::vector<std::string> shortestPath(const std::string& from, const std::string& to);

// The number of systems on that route: 1 for the same system, 2 for
// neighbours, 0 without a route. Answered from hop counts over an adjacency
// built once (buildRouteIndex); equal to shortestPath's length for every pair.
int jumpCount(const std::string& from, const std::string& to);

// Builds the adjacency that jumpCount and shortestPath use from systemLinks;
// the start-up builds it after loading the game data. Both build it again on
// their first call after any later load of the catalogue; code that fills
// systemLinks by hand calls it afterwards.
void buildRouteIndex();

// The destination draws of one mission board: the candidate systems, their
// hop counts and the candidate bases of each system asked about are looked up
// once and reused by every later draw, as nothing they depend on changes
// within one callback. The draws of the runtime's rand() stay as they are.
class DestinationSearch {
 public:
  explicit DestinationSearch(uint clientID);

  // As chooseDestinationSystem for the client.
  uint chooseSystem();

  // As chooseDestinationBase for the client.
  MissionDestination chooseBase(uint systemID);

 private:
  struct CandidateSystem {
    std::string nickname;
    std::optional<int> jumps;      // from the client's system, once asked
    std::optional<uint> systemID;  // once drawn
  };

  // The client's system and the candidate systems of the universe.
  void findSystems();

  uint clientID_;
  bool found_ = false;
  std::string currentNickname_;
  std::vector<CandidateSystem> systems_;
  // The host's base list with each base's system, in its order, read once:
  // walking an array for each system asked is faster than walking the list.
  std::vector<std::pair<uint, const BASE_INFO*>> bases_;
  std::unordered_map<uint, std::vector<MissionDestination>> candidates_;  // by system, once asked
};

// A destination system for a trade mission of the client: drawn from the
// first 25 systems of the universe that match missionDestinationSystems,
// preferring one at least 3 systems away; 0 when no system matches.
uint chooseDestinationSystem(uint clientID);

// A random base of the system whose faction the player does not feel below
// -0.4 about and whose nickname contains "base" in any letter case.
MissionDestination chooseDestinationBase(uint systemID, uint clientID);
