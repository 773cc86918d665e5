/*
 * Fills the shared tables of NPC definitions, fleets and pilot name ids from an INI file, for
 * spawning code to look up. loadNpcConfig walks the section headers and hands the open reader to
 * the matching function, which consumes that section's values. The state graph names do not come
 * from the file: a reload keeps them, but clearNpcConfig empties them, so addStateGraphNames has
 * to run again after it.
 */
#include "npc/npc_config.h"

#include "platform/game.h"
#include "util/console.h"
#include "util/text_format.h"

std::unordered_map<std::wstring, NpcDef> npcDefByName;
std::unordered_map<std::wstring, FleetDef> fleetByName;
std::vector<uint> pilotNameIds;
std::vector<std::string> stateGraphNames;

namespace {

constexpr DWORD kMaxPath = 260;

std::string npcConfigPath() {
  char directory[kMaxPath + 1] = {};
  GetCurrentDirectoryA(kMaxPath, directory);
  return std::string(directory) + "\\flhook_plugins\\VEXA\\npc.cfg";
}

void readNpcs(INI_Reader& ini) {
  while (ini.read_value()) {
    if (!ini.is_value("npc")) continue;
    NpcDef def;
    def.archetype = CreateID(ini.get_value_string(1));
    def.loadout = CreateID(ini.get_value_string(2));
    pub::Reputation::GetReputationGroup(def.reputationGroup, ini.get_value_string(3));
    def.npcClass = ini.get_value_int(4);
    def.extra1 = ini.get_value_int(5);
    def.extra2 = ini.get_value_int(6);
    // A later line with the same name replaces the earlier definition.
    npcDefByName[stows(ini.get_value_string(0))] = def;
  }
}

void readFleet(INI_Reader& ini) {
  FleetDef fleet;
  while (ini.read_value()) {
    if (ini.is_value("fleetname")) {
      fleet.name = stows(ini.get_value_string(0));
    } else if (ini.is_value("fleetmember")) {
      // A repeated member overwrites its count: 3 and then 5 leaves 5, not 8.
      fleet.members[stows(ini.get_value_string(0))] = ini.get_value_int(1);
    }
  }
  const std::wstring key = fleet.name;
  fleetByName[key] = std::move(fleet);
}

void readNames(INI_Reader& ini) {
  while (ini.read_value())
    if (ini.is_value("name")) pilotNameIds.push_back(static_cast<uint>(ini.get_value_int(0)));
}

}  // namespace

void loadNpcConfig() {
  // Cleared before the open, so a file that cannot be opened leaves these three tables empty.
  npcDefByName.clear();
  fleetByName.clear();
  pilotNameIds.clear();
  INI_Reader ini;
  if (ini.open(npcConfigPath().c_str(), false)) {
    while (ini.read_header()) {
      if (ini.is_header("npcs")) {
        readNpcs(ini);
      } else if (ini.is_header("fleet")) {
        readFleet(ini);
      } else if (ini.is_header("names")) {
        readNames(ini);
      }
    }
    ini.close();
  }
  consoleInfo(formatText(L"Loaded {} NPCs\n", fleetByName.size()));
}

void clearNpcConfig() {
  npcDefByName.clear();
  fleetByName.clear();
  pilotNameIds.clear();
  stateGraphNames.clear();
}

void addStateGraphNames() {
  // The position is the class number, so class 2 is "GUNBOAT"; reordering changes the AI of
  // configured NPCs.
  stateGraphNames = {"FIGHTER", "TRANSPORT", "GUNBOAT", "CRUISER"};
}
