// The universe catalogue: bases, star systems, the objects of each system, the
// links between systems and two fixed lists of system nicknames. Filled once by
// loadGameData, read-only afterwards.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/host.h"

struct Position {
  float x = 0, y = 0, z = 0;
};

// One [Base] of universe.ini.
struct BaseDef {
  std::string nickname;
  std::string system;  // the system's nickname
  uint strid_name = 0;
  std::string file;
};

// One [System] of universe.ini, completed from the system's own file.
struct SystemDef {
  std::string nickname;
  std::string file;
  Position pos;  // z is always 0
  uint strid_name = 0;
  uint ids_info = 0;
  float NavMapScale = 0;
  std::string localFaction;  // local_faction of the system file's [SystemInfo]
};

// One [Object] of a system file.
struct SystemObjectDef {
  std::string nickname;
  uint ids_name = 0;
  Position pos;
  uint ids_info = 0;
  std::string archetype;
  std::string base;  // the base this object is the dock of; mostly empty
  std::string reputation;
};

// One adjacency of two systems, from systems_shortest_path.ini; used both ways.
struct SystemLink {
  std::string first;
  std::string second;
  int weight = 1;
};

// Keyed by CreateID of the nickname.
extern std::unordered_map<uint, BaseDef> baseById;
extern std::unordered_map<uint, SystemDef> systemById;
// System ID -> its objects in file order.
extern std::unordered_map<uint, std::vector<SystemObjectDef>> objectsBySystem;
// Each link of the path file once, whichever way round and however many of
// its paths pass it, in the order the file first gives it.
extern std::vector<SystemLink> systemLinks;
// The 46 nickname fragments that trade mission destinations are drawn from.
extern std::vector<std::string> missionDestinationSystems;
// Systems (exact nicknames) without PvE encounters.
extern std::unordered_set<std::string> pveExcludedSystems;

// [Config] BaseOwnerAnyCase: true finds a base's owner object as the game
// finds a base, by the game ID of the nickname (CreateID ignores letter case);
// false (the default) by the exact text.
extern bool BaseOwnerAnyCase;

// The faction (reputation) of the first object of the system whose `base`
// names the given nickname: exactly, or with BaseOwnerAnyCase by the same
// game ID; empty when there is none.
std::string baseFaction(uint systemID, const std::string& baseNickname);

// Loading steps of loadGameData.
void loadUniverse();          // universe.ini: [Base] and [System]
void loadSystemFiles();       // every system's own file: [Object] and [SystemInfo]
void loadSystemLinks();       // systems_shortest_path.ini: the links of its Path lines, each once
void fillFixedSystemLists();  // missionDestinationSystems and pveExcludedSystems

// The names of one Path line of systems_shortest_path.ini that become links,
// in order (empty for a line that is no Path line).
std::vector<std::string> pathLineNames(const std::string& line);
