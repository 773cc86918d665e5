// Factions with their feelings towards each other, the NPC ships each flies,
// and the choice of an enemy fighter for a PvE encounter. Filled once by
// loadGameData, read-only afterwards.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// One [Group] of initialworld.ini.
struct FactionDef {
  std::string nickname;
  int ids_name = 0;
  int ids_info = 0;
  int ids_short_name = 0;
  std::map<std::string, float> reps;  // other faction -> feeling; the later rep line wins
};

// What is kept of one [NPCShipArch] of npcships.ini.
struct NpcShipArch {
  std::string loadout;
  std::string ship_archetype;
  std::string pilot;
  std::string state_graph;
  std::string level;
  std::string npc_class;
};

// One [FactionProps] of faction_prop.ini.
struct FactionProps {
  std::string affiliation;
  std::string legality;
  std::map<std::string, NpcShipArch> npcShips;  // NPC ship nickname -> its archetype
};

// An enemy ship and the faction that flies it; all texts empty when none.
struct NpcSelection {
  NpcShipArch archetype;
  std::string affiliation;
};

// Exact group nickname -> faction.
extern std::unordered_map<std::string, FactionDef> factionByNickname;
// Exact affiliation -> its props.
extern std::unordered_map<std::string, FactionProps> factionPropsByAffiliation;

// Affiliation -> its FIGHTER ship of the highest "d<number>" level (the first
// by nickname among equal levels); factions without one are absent.
extern std::unordered_map<std::string, NpcShipArch> bestFighterByAffiliation;

// The FIGHTER ship of the highest "d<number>" level among the factions that
// `faction` feels below -0.5 about, leaving out `excluded` and "fc_n_grp";
// among equal levels a uniformly random faction's (factions are shuffled with
// an MT19937 seeded from the system's random source on every call). Reads the
// fighters from bestFighterByAffiliation.
NpcSelection chooseEnemyFighter(const std::string& faction, const std::vector<std::string>& excluded);

// Loading steps of loadGameData.
void loadFactions();      // initialworld.ini
void loadFactionProps();  // faction_prop.ini with the ships of npcships.ini
// Fills bestFighterByAffiliation from factionPropsByAffiliation.
void indexBestFighters();

// The NPC ship archetypes of npcships.ini as the game's search finds them: for
// each nickname the first [NPCShipArch] with that nickname, taking only the
// keys that follow its nickname line. Empty when the file cannot be opened.
std::unordered_map<std::string, NpcShipArch> readNpcShips(const std::string& path);
