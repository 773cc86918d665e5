/*
 * Checks npc lines against names gathered from the catalogue, then checks that fleets refer to
 * npcs that exist. One pass over the file checks the npc lines as they come and collects the
 * defined names and the fleet members. The members are compared only after that pass, so the
 * sections may stand in either order. Findings are appended to the caller's list.
 */
#include "npc_checks.h"

#include <set>
#include <string>

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "platform/game.h"
#include "tree_files.h"

namespace check {

namespace {

constexpr int kLastClass = 3;  // FIGHTER, TRANSPORT, GUNBOAT, CRUISER

// Value `index` of the current line; empty when the line has fewer values.
std::string valueText(INI_Reader& ini, unsigned int index) {
  const char* value = ini.get_value_string(index);
  return value == nullptr ? std::string() : std::string(value);
}

struct KnownNames {
  std::set<std::string> ships;
  std::set<std::string> loadouts;
};

// The ships and loadouts of npcships.ini, and the ships that goods.ini sells.
KnownNames knownNames() {
  KnownNames known;
  for (const auto& [nickname, arch] : readNpcShips("../data/MISSIONS/npcships.ini")) {
    known.ships.insert(arch.ship_archetype);
    known.loadouts.insert(arch.loadout);
  }
  // Ships have two sources, so one that is sold but used by no entry of npcships.ini still passes;
  // loadouts come from npcships.ini alone.
  for (const auto& [nickname, good] : goodByNickname)
    if (!good.ship.empty()) known.ships.insert(good.ship);
  return known;
}

// The tests are independent, so one line can give up to four findings. The name is recorded before
// them, so an npc with a bad ship still counts as defined and its fleet gets no second finding.
void checkNpcLine(INI_Reader& ini, const KnownNames& known, std::set<std::string>& defined,
                  std::vector<Finding>& findings) {
  const std::string name = valueText(ini, 0);
  const std::string ship = valueText(ini, 1);
  const std::string loadout = valueText(ini, 2);
  const std::string faction = valueText(ini, 3);
  const int npcClass = ini.get_value_int(4);
  defined.insert(name);
  const std::string where = "[npcs] " + name;
  auto problem = [&](std::string what, std::string effect) {
    findings.push_back({Severity::problem, kNpcFile, where, std::move(what), std::move(effect), "", ""});
  };
  if (known.ships.count(ship) == 0)
    problem("ship " + ship + " is no known ship archetype", "the NPC cannot be created");
  if (known.loadouts.count(loadout) == 0)
    problem("loadout " + loadout + " is no known loadout", "the NPC flies without equipment");
  if (factionByNickname.count(faction) == 0)
    problem("faction " + faction + " is no group of initialworld.ini", "the NPC has no reputation group");
  // Classes 0 to 3 pass; 4 or -1 is reported.
  if (npcClass < 0 || npcClass > kLastClass)
    problem("class " + std::to_string(npcClass) + " is outside 0 to 3", "the NPC gets no AI state graph");
}

}  // namespace

void checkNpcConfig(std::vector<Finding>& findings) {
  INI_Reader ini;
  if (!ini.open("flhook_plugins\\VEXA\\npc.cfg", false)) return;
  const KnownNames known = knownNames();
  std::set<std::string> defined;
  std::vector<std::pair<std::string, std::string>> members;  // fleet, member
  while (ini.read_header()) {
    if (ini.is_header("npcs")) {
      while (ini.read_value())
        if (ini.is_value("npc")) checkNpcLine(ini, known, defined, findings);
    } else if (ini.is_header("fleet")) {
      std::string fleet;
      std::vector<std::string> names;
      while (ini.read_value()) {
        if (ini.is_value("fleetname")) fleet = valueText(ini, 0);
        if (ini.is_value("fleetmember")) names.push_back(valueText(ini, 0));
      }
      // The names wait for the section's end because fleetname may come after its members; if it
      // is given more than once, the last one counts.
      for (const std::string& name : names) members.emplace_back(fleet, name);
    }
  }
  ini.close();
  // A fleet that lists the same undefined member twice gets two findings, as members are kept in a
  // list and not a set.
  for (const auto& [fleet, name] : members)
    if (defined.count(name) == 0)
      findings.push_back({Severity::problem, kNpcFile, "[fleet] " + fleet,
                          "member " + name + " is no npc of [npcs]",
                          "the fleet spawns an NPC without ship or faction", "", ""});
}

}  // namespace check
