/*
 * Reads factions, their feelings and their ships into maps, then picks enemy fighters from them.
 * The loaders fill one scratch record per section and store it when the section ends.
 * indexBestFighters then reduces a faction's ships to its strongest fighter, so it must run after
 * loadFactionProps. chooseEnemyFighter joins the feelings with that index and reads no file.
 */
#include "gamedata/factions.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "gamedata/section_reader.h"
#include "gamedata/strict_numbers.h"
#include "util/lazy_mt19937.h"
#include "util/seed_buffer.h"

std::unordered_map<std::string, FactionDef> factionByNickname;
std::unordered_map<std::string, FactionProps> factionPropsByAffiliation;
std::unordered_map<std::string, NpcShipArch> bestFighterByAffiliation;

namespace {

const char* const kInitialWorldFile = "../data/initialworld.ini";
const char* const kFactionPropFile = "../data/MISSIONS/faction_prop.ini";
const char* const kNpcShipsFile = "../data/MISSIONS/npcships.ini";
const char* const kNeverEnemy = "fc_n_grp";

std::string text(const INI_Reader& r) {
  return r.get_value_string(0);
}

// The number of a "d<number>" level; false for any other text.
bool levelNumber(const std::string& level, int& number) {
  // A bare "d" is too short to hold a number, and the letter must be lower case: "d12" gives 12,
  // "D12" gives false.
  if (level.size() < 2 || level[0] != 'd') return false;
  try {
    number = parseSigned32(level.substr(1));
  } catch (const std::invalid_argument&) {
    // Text that does not parse counts as no level, so one odd ship is passed over instead of
    // ending the load with an exception.
    return false;
  } catch (const std::out_of_range&) {
    return false;
  }
  return true;
}

}  // namespace

void loadFactions() {
  // One scratch record serves the whole file; it is reset as a section opens so that no value
  // leaks from one group into the next.
  FactionDef f;
  readSections(kInitialWorldFile, {{"Group", [&] { f = FactionDef{}; },
                                    [&](INI_Reader& r) {
                                      if (r.is_value("nickname"))
                                        f.nickname = text(r);
                                      else if (r.is_value("ids_name"))
                                        f.ids_name = parseSigned32(text(r));
                                      else if (r.is_value("ids_info"))
                                        f.ids_info = parseSigned32(text(r));
                                      else if (r.is_value("ids_short_name"))
                                        f.ids_short_name = parseSigned32(text(r));
                                      else if (r.is_value("rep"))
                                        f.reps[r.get_value_string(1)] = r.get_value_float(0);
                                    },
                                    [&] {
                                      // A later group with the same nickname replaces the earlier
                                      // one whole, with its feelings; the two are not merged.
                                      const std::string key = f.nickname;
                                      factionByNickname[key] = std::move(f);
                                    }}});
}

// Keys are gathered per nickname within a section, and only the nickname in force at the section's
// end is stored. With the lines nickname = a, loadout = x, nickname = b, pilot = y, the section is
// stored as b with pilot y alone; a and its loadout are dropped.
std::unordered_map<std::string, NpcShipArch> readNpcShips(const std::string& path) {
  std::unordered_map<std::string, NpcShipArch> ships;
  // Within one section, the keys each nickname read so far would take: the
  // search for a nickname takes a key only while the section's nickname is it.
  std::unordered_map<std::string, NpcShipArch> taken;
  std::string nickname;
  readSections(path, {{"NPCShipArch",
                       [&] {
                         nickname.clear();
                         // Emptied per section, so a nickname used again in a later section does
                         // not inherit keys from this one.
                         taken.clear();
                       },
                       [&](INI_Reader& r) {
                         if (r.is_value("nickname")) {
                           nickname = text(r);
                           return;
                         }
                         if (nickname.empty()) return;  // keys before the nickname line
                         // Creates the entry on first use. If a nickname returns within the
                         // section, its keys go on filling the same entry.
                         NpcShipArch& ship = taken[nickname];
                         if (r.is_value("loadout"))
                           ship.loadout = text(r);
                         else if (r.is_value("ship_archetype"))
                           ship.ship_archetype = text(r);
                         else if (r.is_value("pilot"))
                           ship.pilot = text(r);
                         else if (r.is_value("state_graph"))
                           ship.state_graph = text(r);
                         else if (r.is_value("level"))
                           ship.level = text(r);
                         else if (r.is_value("npc_class"))
                           ship.npc_class = text(r);
                       },
                       [&] {
                         // The first section that ends with a nickname is its match.
                         if (!nickname.empty()) ships.try_emplace(nickname, taken[nickname]);
                       }}});
  return ships;
}

void loadFactionProps() {
  // npcships.ini is read once into the table the per-line search would give.
  std::unordered_map<std::string, NpcShipArch> ships;
  // A flag of its own, not a test for an empty table: when the ships file gives nothing, it is
  // still read just once and not again for each npc_ship line.
  bool shipsRead = false;
  FactionProps props;
  readSections(kFactionPropFile, {{"FactionProps", [&] { props = FactionProps{}; },
                                   [&](INI_Reader& r) {
                                     if (r.is_value("affiliation"))
                                       props.affiliation = text(r);
                                     else if (r.is_value("legality"))
                                       props.legality = text(r);
                                     else if (r.is_value("npc_ship")) {
                                       if (!shipsRead) {
                                         ships = readNpcShips(kNpcShipsFile);
                                         shipsRead = true;
                                       }
                                       // An npc_ship naming an unknown archetype is skipped
                                       // without a message; the faction keeps its other ships.
                                       auto it = ships.find(text(r));
                                       if (it != ships.end()) props.npcShips[it->first] = it->second;
                                     }
                                   },
                                   [&] {
                                     const std::string key = props.affiliation;
                                     factionPropsByAffiliation[key] = std::move(props);
                                   }}});
}

namespace {

// The faction's FIGHTER of the highest level, the first by nickname among equals.
std::optional<NpcShipArch> bestFighterOf(const FactionProps& props) {
  std::optional<NpcShipArch> best;
  // Starts below zero so that a "d0" fighter can still be chosen.
  int bestLevel = -1;
  for (const auto& [nickname, ship] : props.npcShips) {
    int level = 0;
    if (!levelNumber(ship.level, level)) continue;
    // Levels are compared as numbers, because as text "d5" would sort above "d12". The strict
    // comparison keeps the earlier ship among equals, and npcShips is ordered by nickname: with a
    // at d5, b at d12 and c at d12, b wins.
    if (level > bestLevel && ship.state_graph == "FIGHTER") {
      best = ship;
      bestLevel = level;
    }
  }
  return best;
}

}  // namespace

void indexBestFighters() {
  // Cleared first, so a faction that no longer has a fighter does not keep its old entry.
  bestFighterByAffiliation.clear();
  for (const auto& [affiliation, props] : factionPropsByAffiliation)
    if (std::optional<NpcShipArch> best = bestFighterOf(props)) bestFighterByAffiliation[affiliation] = *best;
}

NpcSelection chooseEnemyFighter(const std::string& faction, const std::vector<std::string>& excluded) {
  auto isExcluded = [&](const std::string& nickname) {
    if (nickname == kNeverEnemy) return true;
    for (const std::string& e : excluded)
      if (e == nickname) return true;
    return false;
  };
  auto it = factionByNickname.find(faction);
  // An unknown faction gives the empty selection, the same answer as when no enemy has a fighter.
  if (it == factionByNickname.end()) return {};

  // Pointers to the keys of the faction's reps map, which avoids copying names; they hold because
  // the map is not changed during the call.
  std::vector<const std::string*> candidates;
  for (const auto& [other, feeling] : it->second.reps)
    if (feeling < -0.5f && !isExcluded(other)) candidates.push_back(&other);

  LazyMt19937 generator(nextSeed());
  // Position i receives a random pick from i to the end: with three candidates, 0 draws from 0 to
  // 2 and 1 draws from 1 to 2. Writing the bound as i + 1 < size keeps an empty list out, where
  // size - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {  // forward Fisher-Yates
    std::uniform_int_distribution<std::size_t> pick(i, candidates.size() - 1);
    std::swap(candidates[i], candidates[pick(generator)]);
  }

  NpcSelection choice;
  int bestLevel = -1;
  for (const std::string* candidate : candidates) {
    auto best = bestFighterByAffiliation.find(*candidate);
    if (best == bestFighterByAffiliation.end()) continue;
    int level = 0;
    // The result needs no check: bestFighterOf admits only ships whose level parsed.
    levelNumber(best->second.level, level);
    // Only a higher level replaces the choice, so the first of equals in the shuffled order wins.
    // With levels 10, 12 and 12, either of the two at 12 is equally likely; without the shuffle it
    // would always be the one first by name.
    if (level > bestLevel) {
      choice = {best->second, best->first};
      bestLevel = level;
    }
  }
  return choice;
}
