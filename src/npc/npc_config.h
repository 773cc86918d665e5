// The plugin's NPC file npc.cfg: NPC definitions, fleets and the pool of
// pilot name strings, and the AI state graph of each NPC class.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host.h"

// One `npc` line of [npcs].
struct NpcDef {
  uint archetype = 0;        // CreateID of value 1
  uint loadout = 0;          // CreateID of value 2
  uint reputationGroup = 0;  // the game's group of the faction in value 3
  int extra1 = 0;            // value 5, stored only
  int extra2 = 0;            // value 6, stored only
  int npcClass = 0;          // value 4: index into stateGraphNames
};

// One [fleet] section.
struct FleetDef {
  std::wstring name;
  std::map<std::wstring, int> members;  // NPC name -> count
};

extern std::unordered_map<std::wstring, NpcDef> npcDefByName;
extern std::unordered_map<std::wstring, FleetDef> fleetByName;
// Resource string IDs of pilot name parts, in file order.
extern std::vector<uint> pilotNameIds;
// "FIGHTER", "TRANSPORT", "GUNBOAT", "CRUISER": an NPC class is an index.
extern std::vector<std::string> stateGraphNames;

// Reads <current directory>\flhook_plugins\VEXA\npc.cfg in place of what
// was loaded before, and reports the number of fleets ("Loaded N NPCs").
void loadNpcConfig();

// Empties the NPC definitions, fleets, pilot names and state graph names.
void clearNpcConfig();

// Gives stateGraphNames the four names, in class order; a second call adds
// none.
void addStateGraphNames();
