/*
 * Looks through the loaded game data for gaps that cost players missions, goods or a skill tree,
 * and appends a Finding for each to the caller's list. The checks read the shared catalogue maps
 * without changing them, so they can run in any order once the data is loaded. Bases, owners and
 * factions are sorted before they are reported, which keeps the findings in the same order from
 * run to run. The market check also asks whether a trade offer can lead to a base, and grades the
 * finding by the answer.
 */
#include "catalogue_checks.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "npc/npc_config.h"
#include "platform/game.h"
#include "tree_files.h"

namespace check {

namespace {

constexpr int kEnemiesWanted = 4;
// Compared with a strict less-than: a feeling of exactly -0.5 is not hostile yet.
constexpr float kHostile = -0.5f;
constexpr int kSystemsExamined = 25;
const char* const kNeverEnemy = "fc_n_grp";
const char* const kNoPveOffers = "no PvE offers there";

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The pointers lead into baseById and hold only while that map keeps its entries. Sorting ignores
// letter case, so "Li01" and "li02" stand next to each other.
std::vector<const BaseDef*> basesInOrder() {
  std::vector<const BaseDef*> bases;
  for (const auto& [id, base] : baseById) bases.push_back(&base);
  std::sort(bases.begin(), bases.end(),
            [](const BaseDef* a, const BaseDef* b) { return lower(a->nickname) < lower(b->nickname); });
  return bases;
}

// Names the file a finding should point to. A system that is unknown or has no file of its own
// falls back to the universe file.
std::string systemFileOf(const std::string& systemNickname) {
  auto it = systemById.find(CreateID(systemNickname.c_str()));
  if (it == systemById.end() || it->second.file.empty()) return kUniverseFile;
  return systemFileLabel(it->second.file);
}

// A ship that chooseEnemyFighter can pick: a FIGHTER of a "d<number>" level.
bool isFighter(const NpcShipArch& ship) {
  // The length test matters because all_of is true for an empty range: without it a bare "d" would
  // pass. "d12" passes, "d1a" and "12" do not.
  if (ship.state_graph != "FIGHTER" || ship.level.size() < 2 || ship.level[0] != 'd') return false;
  return std::all_of(ship.level.begin() + 1, ship.level.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// One fitting ship is enough. A faction without an entry in the faction properties counts as
// flying none.
bool fliesFighters(const std::string& faction) {
  auto props = factionPropsByAffiliation.find(faction);
  if (props == factionPropsByAffiliation.end()) return false;
  return std::any_of(props->second.npcShips.begin(), props->second.npcShips.end(),
                     [](const auto& entry) { return isFighter(entry.second); });
}

bool isPlayerGroup(const std::string& faction) {
  return faction == "PLAYER_PVE" || faction == "PLAYER_PVP";
}

}  // namespace

void checkBaseOwners(std::vector<Finding>& findings) {
  for (const BaseDef* base : basesInOrder()) {
    const uint systemID = CreateID(base->system.c_str());
    // An owner was found, so there is nothing to report; the rest of the loop only works out why
    // one is missing.
    if (!baseFaction(systemID, base->nickname).empty()) continue;
    Finding finding{
        Severity::problem, systemFileOf(base->system), base->nickname, "", kNoPveOffers, base->system, ""};
    // The first object of each sort is kept: one that names the base letter for letter, and one
    // that differs only in case. The search does not stop at the second sort, because an exact
    // match further on takes precedence.
    const SystemObjectDef* exact = nullptr;
    const SystemObjectDef* otherCase = nullptr;
    if (auto objects = objectsBySystem.find(systemID); objects != objectsBySystem.end()) {
      for (const SystemObjectDef& object : objects->second) {
        if (object.base == base->nickname && exact == nullptr) exact = &object;
        if (object.base != base->nickname && lower(object.base) == lower(base->nickname) &&
            otherCase == nullptr)
          otherCase = &object;
      }
    }
    if (exact != nullptr)
      finding.what = "its dock object " + exact->nickname + " names no reputation";
    else if (otherCase != nullptr) {
      finding.what = "its dock object " + otherCase->nickname + " names the base \"" + otherCase->base +
                     "\" in another letter case";
      // Added only in this branch, since the setting helps with letter case and not with a missing
      // reputation or a missing object.
      finding.effect += " ([Config] BaseOwnerAnyCase = true finds its owner)";
    } else
      finding.what = "no object of the system names it as its base";
    findings.push_back(std::move(finding));
  }
}

// Works in two passes: first the owners of bases with too few enemies to draw from, then the
// factions that can never be drawn as an enemy, whether they own a base or not.
void checkEnemies(std::vector<Finding>& findings) {
  std::vector<std::string> owners;
  for (const BaseDef* base : basesInOrder()) {
    const std::string owner = baseFaction(CreateID(base->system.c_str()), base->nickname);
    // Each owner is kept once, so a faction with ten bases gives one finding and not ten.
    if (!owner.empty() && std::find(owners.begin(), owners.end(), owner) == owners.end())
      owners.push_back(owner);
  }
  std::sort(owners.begin(), owners.end());
  for (const std::string& owner : owners) {
    // Stays 0 for an owner that has no entry in factionByNickname, which is then reported as
    // getting no PvE offers. With three enemies the finding says 3 offers, not four; with four or
    // more there is no finding.
    int enemies = 0;
    if (auto faction = factionByNickname.find(owner); faction != factionByNickname.end())
      for (const auto& [other, feeling] : faction->second.reps)
        if (feeling < kHostile && other != kNeverEnemy && fliesFighters(other)) ++enemies;
    if (enemies >= kEnemiesWanted) continue;
    findings.push_back({Severity::problem, kInitialWorldFile, owner,
                        "owns bases and is hostile (below -0.5) to " + std::to_string(enemies) +
                            " factions that fly fighters, fewer than four",
                        enemies == 0 ? std::string("its bases get no PvE offers")
                                     : "its bases get " + std::to_string(enemies) + " PvE offers, not four",
                        "", ""});
  }
  std::vector<std::string> factions;
  // The player groups are left out, as they would otherwise be reported for flying no fighters.
  for (const auto& [nickname, faction] : factionByNickname)
    if (!isPlayerGroup(nickname) && !fliesFighters(nickname)) factions.push_back(nickname);
  std::sort(factions.begin(), factions.end());
  for (const std::string& faction : factions)
    findings.push_back({Severity::problem, kFactionPropFile, faction, "flies no fighter of a d<number> level",
                        "never the enemy of a PvE mission", "", ""});
}

void checkPlayerGroups(std::vector<Finding>& findings) {
  for (const char* group : {"PLAYER_PVE", "PLAYER_PVP"})
    if (factionByNickname.find(group) == factionByNickname.end())
      findings.push_back({Severity::problem, kInitialWorldFile, std::string("[Group] ") + group, "missing",
                          "new characters of this type get no skill tree", "", ""});
}

// Each test can rule the base out: it must be in the catalogue, have "base" in its nickname in any
// letter case, have an owner, and lie in a system that the walk below reaches and the destination
// list matches.
bool canBeTradeDestination(uint baseID) {
  auto base = baseById.find(baseID);
  if (base == baseById.end()) return false;
  if (lower(base->second.nickname).find("base") == std::string::npos) return false;
  if (baseFaction(CreateID(base->second.system.c_str()), base->second.nickname).empty()) return false;
  const Universe::ISystem* system = Universe::GetFirstSystem();
  // Only the first 25 systems of the walk count, so a base in the 26th is no destination even if
  // its system's name fits. GetFirstSystem has to start the walk that GetNextSystem carries on.
  for (int examined = 0; system != nullptr && examined < kSystemsExamined;
       ++examined, system = Universe::GetNextSystem()) {
    if (system->nickname != base->second.system) continue;
    // A fragment may stand anywhere in the nickname, but its letter case has to match: "li" is not
    // found in "Li01". The first system of that nickname decides, and the walk ends there.
    return std::any_of(
        missionDestinationSystems.begin(), missionDestinationSystems.end(),
        [&](const std::string& fragment) { return system->nickname.find(fragment) != std::string::npos; });
  }
  return false;
}

void checkMarkets(std::vector<Finding>& findings) {
  for (const BaseDef* base : basesInOrder()) {
    BaseMarket market;
    // Only whether a market is found counts here; what it holds is not looked at.
    if (findMarketForBase(*base, market)) continue;
    // The same gap weighs differently: a base that offers can lead to leaves the player with goods
    // he cannot deliver, a problem, while elsewhere the base merely has no trade offers, a note.
    if (canBeTradeDestination(CreateID(base->nickname.c_str())))
      findings.push_back({Severity::problem, kMarketFile, base->nickname, "no [BaseGood] section",
                          "a trade offer can lead here, and its goods cannot be delivered", base->system,
                          ""});
    else
      findings.push_back({Severity::note, kMarketFile, base->nickname, "no [BaseGood] section",
                          "no trade offers there (\"Keine Handelsgüter ausgewählt.\")", base->system, ""});
  }
}

}  // namespace check
