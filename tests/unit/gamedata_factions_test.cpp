// Factions, NPC ships and the choice of an enemy fighter.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/plugin_reset.h"
#include "game_tree.h"
#include "gamedata/factions.h"
#include "gamedata/game_data.h"
#include "platform/game.h"
#include "scratch_dir.h"

using testing_support::GameTree;
using testing_support::kNoPathsLine;

namespace {

// The game's search for one NPC ship nickname in npcships.ini, line by line:
// the reference that the table read once must equal.
bool searchNpcShip(const std::string& path, const std::string& wanted, NpcShipArch& result) {
  INI_Reader reader;
  if (!reader.open(path.c_str())) return false;
  while (reader.read_header()) {
    // The fixture's [npcshiparch] section must be found as well, so header and key matching has to
    // ignore case.
    if (!reader.is_header("NPCShipArch")) continue;
    std::string nickname;
    // Starts afresh for each section. A field is taken only while the latest nickname line equals
    // the wanted one, so for ship_twice the first section gives loadout "one" and pilot "p", but
    // not level "d9", which is read while the nickname is "other".
    NpcShipArch ship;
    while (reader.read_value()) {
      std::string value = reader.get_value_string(0);
      if (reader.is_value("nickname"))
        nickname = value;
      else if (nickname != wanted)
        continue;
      else if (reader.is_value("loadout"))
        ship.loadout = value;
      else if (reader.is_value("ship_archetype"))
        ship.ship_archetype = value;
      else if (reader.is_value("pilot"))
        ship.pilot = value;
      else if (reader.is_value("state_graph"))
        ship.state_graph = value;
      else if (reader.is_value("level"))
        ship.level = value;
      else if (reader.is_value("npc_class"))
        ship.npc_class = value;
    }
    // The last nickname of a section decides whether it matches, and the first matching section
    // ends the search. For ship_twice the later section with loadout "second" is therefore never
    // reached, and "other" is found only in the last section, with blank fields.
    if (!nickname.empty() && nickname == wanted) {
      result = ship;
      return true;
    }
  }
  return false;
}

// Compares the six fields that searchNpcShip fills. A field added to the parser has to be added
// here too, or a difference in it goes unnoticed.
bool sameShip(const NpcShipArch& a, const NpcShipArch& b) {
  return a.loadout == b.loadout && a.ship_archetype == b.ship_archetype && a.pilot == b.pilot &&
         a.state_graph == b.state_graph && a.level == b.level && a.npc_class == b.npc_class;
}

// Each section probes one parsing rule: a field before its nickname, a nickname that changes and
// comes back, a repeated ship, other letter case, and a ship with a nickname only.
const char* const kNpcShips =
    "[NPCShipArch]\nloadout = early\nnickname = ship_early\nlevel = d3\nstate_graph = FIGHTER\n"
    "[NPCShipArch]\nnickname = ship_twice\nloadout = one\nnickname = other\nlevel = d9\nnickname = "
    "ship_twice\n"
    "pilot = p\n"
    "[NPCShipArch]\nnickname = ship_twice\nloadout = second\n"
    "[npcshiparch]\nNickname = ship_case\nLoadout = L\n"
    "[NPCShipArch]\nnickname = other\n";

}  // namespace

TEST(NpcShips, TableEqualsTheSearchPerNickname) {
  testing_support::ScratchDir dir;
  auto file = dir.write("npcships.ini", kNpcShips).string();
  auto table = readNpcShips(file);
  for (const char* nickname : {"ship_early", "ship_twice", "ship_case", "other", "missing", ""}) {
    NpcShipArch expected;
    bool found = searchNpcShip(file, nickname, expected);
    auto it = table.find(nickname);
    // Stops the test on a mismatch, because the comparison below dereferences the iterator
    // whenever the search found the ship.
    ASSERT_EQ(it != table.end(), found) << nickname;
    if (found) {
      EXPECT_TRUE(sameShip(it->second, expected)) << nickname;
    }
  }
  EXPECT_EQ(table.at("ship_early").loadout, "");  // listed before the nickname
  EXPECT_EQ(table.at("ship_early").level, "d3");
  EXPECT_EQ(table.at("ship_twice").loadout, "one");
  EXPECT_EQ(table.at("ship_twice").pilot, "p");
  EXPECT_EQ(table.at("ship_twice").level, "");  // read while the nickname was another
  EXPECT_EQ(table.at("ship_case").loadout, "L");
}

TEST(FactionCatalogue, GroupsAndProps) {
  GameTree tree;
  tree.file("DATA/initialworld.ini",
            "[Group]\nnickname = li_n_grp\nids_name = 196846\nids_info = -5\nids_short_name = 7\n"
            "rep = -0.65, pi_grp\nrep = 0.2, co_grp\nrep = -0.9, pi_grp\n"
            "[Group]\nnickname = bad_grp\nids_name = 3000000000\n"
            "[Group]\nnickname = co_grp\n");
  tree.file("DATA/MISSIONS/faction_prop.ini",
            "[FactionProps]\naffiliation = pi_grp\nlegality = unlawful\nnpc_ship = ship_early\n"
            "npc_ship = missing\n[FactionProps]\nlegality = none\n");
  tree.file("DATA/MISSIONS/npcships.ini", kNpcShips);
  // The ids_name 3000000000 is above the int maximum of 2147483647, so bad_grp is dropped and
  // reported as section 2, counted from 1. The co_grp section after it is still read, which leaves
  // two factions. The second message comes from the tree having no path file.
  EXPECT_EQ(tree.load(),
            "Gamedata error: ../data/initialworld.ini, section 2 [Group], key ids_name: stoi argument out of "
            "range; section skipped\n" +
                kNoPathsLine);
  ASSERT_EQ(factionByNickname.size(), 2u);
  const FactionDef& li = factionByNickname.at("li_n_grp");
  EXPECT_EQ(li.ids_name, 196846);
  EXPECT_EQ(li.ids_info, -5);
  EXPECT_EQ(li.ids_short_name, 7);
  // Three rep lines give two entries, since pi_grp is named twice.
  EXPECT_EQ(li.reps.size(), 2u);
  EXPECT_EQ(li.reps.at("pi_grp"), -0.9f);  // the later line wins
  const FactionProps& pi = factionPropsByAffiliation.at("pi_grp");
  EXPECT_EQ(pi.legality, "unlawful");
  // The npc_ship line "missing" names no ship in npcships.ini and is left out.
  ASSERT_EQ(pi.npcShips.size(), 1u);
  EXPECT_EQ(pi.npcShips.at("ship_early").level, "d3");
  EXPECT_EQ(factionPropsByAffiliation.at("").legality, "none");
}

// ---- chooseEnemyFighter ---------------------------------------------------------

namespace {

// The loadout is derived from the level, so ship("d12") carries "loadout_d12" and a test can tell
// which ship was picked.
NpcShipArch ship(const std::string& level, const std::string& graph = "FIGHTER") {
  NpcShipArch s;
  s.level = level;
  s.state_graph = graph;
  s.loadout = "loadout_" + level;
  return s;
}

// The catalogue maps are global, so they are reset both before and after each test.
class EnemyFighter : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
  }
  void TearDown() override { resetPlugin(); }

  static void faction(const std::string& nickname, std::map<std::string, float> reps) {
    factionByNickname[nickname] = FactionDef{nickname, 0, 0, 0, std::move(reps)};
  }
  static void ships(const std::string& affiliation, std::map<std::string, NpcShipArch> npcShips) {
    // Replaces the faction's earlier props whole. The map must be filled before the indexing call,
    // which builds its table from it.
    factionPropsByAffiliation[affiliation] = FactionProps{affiliation, "", std::move(npcShips)};
    indexBestFighters();  // as loadGameData does after reading the props
  }
};

}  // namespace

TEST_F(EnemyFighter, HighestFighterLevelOfTheHostileFactions) {
  // The reputations sit on both sides of the limit: -0.51 makes b an enemy, while -0.5 leaves c
  // out.
  faction("home", {{"a", -0.6f}, {"b", -0.51f}, {"c", -0.5f}, {"d", 0.5f}, {"fc_n_grp", -1.0f}});
  // Level d12 wins within this faction, because d30 belongs to a GUNBOAT and only the FIGHTER
  // state graph counts.
  ships("a", {{"a1", ship("d4")}, {"a2", ship("d12")}, {"a3", ship("d30", "GUNBOAT")}});
  // Only d11 is usable here. The other levels lack the leading "d", the number or both.
  ships("b",
        {{"b1", ship("d11")}, {"b2", ship("d")}, {"b3", ship("x50")}, {"b4", ship("")}, {"b5", ship("dx")}});
  ships("c", {{"c1", ship("d19")}});  // -0.5 is not hostile
  ships("d", {{"d1", ship("d19")}});
  ships("fc_n_grp", {{"n1", ship("d19")}});  // never an enemy

  NpcSelection selection = chooseEnemyFighter("home", {});
  EXPECT_EQ(selection.affiliation, "a");
  EXPECT_EQ(selection.archetype.loadout, "loadout_d12");

  // The second argument lists affiliations to pass over. Without a and its d12, the next best is
  // d11 of b.
  selection = chooseEnemyFighter("home", {"a"});
  EXPECT_EQ(selection.affiliation, "b");
  EXPECT_EQ(selection.archetype.level, "d11");

  // With both enemies excluded, the remaining factions do not qualify despite their d19 fighters,
  // so the selection comes back blank. An unknown faction gives the same result.
  selection = chooseEnemyFighter("home", {"a", "b"});
  EXPECT_EQ(selection.affiliation, "");
  EXPECT_EQ(selection.archetype.loadout, "");
  EXPECT_EQ(chooseEnemyFighter("nobody", {}).affiliation, "");
}

TEST_F(EnemyFighter, EmptyWhenNothingQualifies) {
  // Each case breaks one condition only. The entries "fighter" and "D5" show that the state graph
  // and the level prefix are case-sensitive.
  static const struct {
    const char* what;
    std::map<std::string, float> reps;
    std::map<std::string, NpcShipArch> ships;
  } cases[] = {
      {"no hostile faction", {{"e", -0.5f}, {"f", 0.0f}}, {{"s", ship("d5")}}},
      {"only gunboats", {{"e", -0.9f}}, {{"s", ship("d5", "GUNBOAT")}, {"t", ship("d6", "fighter")}}},
      {"only unusable levels", {{"e", -0.9f}}, {{"s", ship("d")}, {"t", ship("5")}, {"u", ship("D5")}}},
      {"no props", {{"g", -0.9f}}, {{"s", ship("d5")}}},
  };
  for (const auto& c : cases) {
    resetPlugin();
    faction("home", c.reps);
    // Both e and f get the ships, so in the first case only the reputations rule them out. In the
    // last case the hostile faction is g, which gets no props.
    ships("e", c.ships);
    ships("f", c.ships);
    EXPECT_EQ(chooseEnemyFighter("home", {}).affiliation, "") << c.what;
  }
}

TEST_F(EnemyFighter, LevelZeroQualifies) {
  faction("home", {{"e", -0.9f}});
  // Zero is a real level, so a search that starts its best level at 0 and compares strictly would
  // miss d0. The negative level must not be chosen.
  ships("e", {{"s", ship("d0")}, {"t", ship("d-3")}});
  EXPECT_EQ(chooseEnemyFighter("home", {}).archetype.level, "d0");
}

TEST_F(EnemyFighter, EqualLevelsComeWithEqualChance) {
  faction("home", {{"e", -0.9f}, {"f", -0.9f}, {"g", -0.9f}});
  for (const char* f : {"e", "f", "g"}) ships(f, {{std::string(f) + "_fighter", ship("d8")}});
  // A fixed random source: one seed per call, the same every run.
  const int kCalls = 3000;
  // The unsigned product wraps modulo 2^32, which spreads consecutive values of i over the whole
  // 32-bit range.
  for (int i = 0; i < kCalls; ++i)
    sim::world().randomValues.push_back(static_cast<uint32_t>(i) * 2654435761u);
  std::map<std::string, int> counts;
  for (int i = 0; i < kCalls; ++i) ++counts[chooseEnemyFighter("home", {}).affiliation];
  // Exactly three keys means that each faction was drawn and no call returned a blank affiliation.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [affiliation, count] : counts) {
    // The expected share is 3000 / 3 = 1000, and the strict bounds accept 851 to 1149.
    EXPECT_GT(count, kCalls / 3 - 150) << affiliation;
    EXPECT_LT(count, kCalls / 3 + 150) << affiliation;
  }
}

namespace {

// Each faction's fighter as the enemy choice found it by scanning the ships:
// the first FIGHTER by nickname of the highest "d<number>" level.
std::optional<NpcShipArch> scannedBestFighter(const FactionProps& props) {
  std::optional<NpcShipArch> best;
  // Starting below zero lets d0 qualify, while d-3 parses to -3 and never exceeds it.
  int bestLevel = -1;
  for (const auto& [nickname, ship] : props.npcShips) {
    // The length test comes before the first character is read, and it also rejects a lone "d".
    if (ship.state_graph != "FIGHTER" || ship.level.size() < 2 || ship.level[0] != 'd') continue;
    int level = 0;
    try {
      std::size_t used = 0;
      level = std::stoi(ship.level.substr(1), &used);
      // stoi stops at the first character that is not part of the number, so a level such as
      // "d12x" uses 2 of 3 characters and is skipped.
      if (used != ship.level.size() - 1) continue;
    } catch (const std::exception&) {
      // stoi throws when no number follows, as in "dx", or when the number does not fit an int.
      // Either way only this ship is passed over.
      continue;
    }
    // The map is ordered by nickname and the comparison is strict, so the first nickname keeps an
    // equal level.
    if (level > bestLevel) {
      best = ship;
      bestLevel = level;
    }
  }
  return best;
}

// Every faction's entry of the table against the scan; returns the mismatches.
std::vector<std::string> tableMismatches() {
  std::vector<std::string> mismatches;
  for (const auto& [affiliation, props] : factionPropsByAffiliation) {
    const std::optional<NpcShipArch> scanned = scannedBestFighter(props);
    const auto entry = bestFighterByAffiliation.find(affiliation);
    const bool inTable = entry != bestFighterByAffiliation.end();
    // Presence is compared first. Once both sides agree and the entry is in the table, the scan
    // has a value too and can be dereferenced.
    if (scanned.has_value() != inTable ||
        (inTable && (entry->second.loadout != scanned->loadout || entry->second.level != scanned->level ||
                     entry->second.ship_archetype != scanned->ship_archetype)))
      mismatches.push_back(affiliation);
  }
  // The loop looks up only affiliations that have props, so a table larger than the props map is
  // caught by size.
  if (bestFighterByAffiliation.size() > factionPropsByAffiliation.size())
    mismatches.push_back("(extra entries)");
  return mismatches;
}

}  // namespace

TEST_F(EnemyFighter, BestFighterTableAgreesWithTheScan) {
  {
    // The loader's paths, such as "../data/initialworld.ini", are relative to EXE. The block
    // limits the directory change to the load.
    testing_support::WorkingDirectory cwd(std::filesystem::path(VEXA_ROOT) / "EXE");
    loadGameData();
  }
  // Agreement below would prove nothing if the sample tree gave no fighters at all.
  ASSERT_FALSE(bestFighterByAffiliation.empty());
  EXPECT_EQ(tableMismatches(), std::vector<std::string>{}) << "sample tree";

  resetPlugin();
  EXPECT_TRUE(bestFighterByAffiliation.empty());
  ships("a", {{"a1", ship("d4")}, {"a2", ship("d12")}, {"a3", ship("d30", "GUNBOAT")}});
  ships("b", {{"b1", ship("d11")}, {"b2", ship("d")}, {"b3", ship("x50")}, {"b4", ship("dx")}});
  // Both t1 and t2 have level d7, and t1 comes first by nickname although it is listed second.
  ships("tie", {{"t2", ship("d7")}, {"t1", ship("d7")}, {"t3", ship("d0")}});
  ships("none", {{"n1", ship("d9", "GUNBOAT")}, {"n2", ship("d-3")}});
  // Without this both d7 ships would carry "loadout_d7" and the tie could not be told apart. The
  // table was already built inside ships(), so it has to be indexed again.
  factionPropsByAffiliation["tie"].npcShips["t1"].loadout = "first by nickname";
  indexBestFighters();
  EXPECT_EQ(tableMismatches(), std::vector<std::string>{}) << "fixture";
  EXPECT_EQ(bestFighterByAffiliation.at("tie").loadout, "first by nickname");
  EXPECT_FALSE(bestFighterByAffiliation.contains("none"));
}
