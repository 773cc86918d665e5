// The sample install tree loaded whole: every container filled as its files
// say, no console error, the texts the plugin names, and the same catalogue
// from the binary form of the files.
#include <gtest/gtest.h>

#include <set>

#include "formats/bini.h"
#include "formats/ini_document.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/factions.h"
#include "gamedata/game_data.h"
#include "gamedata/goods.h"
#include "gamedata/resource_strings.h"
#include "gamedata/universe.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "scratch_dir.h"

using testing_support::WorkingDirectory;

namespace {

const std::filesystem::path kRoot = VEXA_ROOT;

// Loads the tree at `root` and returns the console text of the load.
std::string loadTree(const std::filesystem::path& root) {
  // The catalogue containers and the transcript belong to the whole process, so both resets come
  // before the load. BinaryFilesGiveTheSameCatalogue loads two trees in one test and takes the
  // second console text as that of the second load alone.
  sim::reset();
  resetPlugin();
  // The loader opens its files relative to the EXE folder, as ../data/universe/universe.ini, so
  // the working directory must be in place before loadGameData is called.
  WorkingDirectory cwd(root / "EXE");
  loadGameData();
  return sim::transcript().consoleText();
}

// The sections of a file, counted by the simulator's own parser.
std::size_t countSections(const std::filesystem::path& file, const std::string& header) {
  std::size_t count = 0;
  // A header that occurs twice counts twice. Set against the size of a map, which keeps one entry
  // for a key, an equal count also shows that no two sections share a key.
  for (const auto& section : sim::ini::parseText(testing_support::readFile(file)))
    if (sim::ini::namesEqual(section.name, header)) ++count;
  return count;
}

std::size_t countLines(const std::filesystem::path& file, const std::string& header, const std::string& key) {
  std::size_t count = 0;
  for (const auto& section : sim::ini::parseText(testing_support::readFile(file)))
    if (sim::ini::namesEqual(section.name, header))
      for (const auto& entry : section.entries)
        if (sim::ini::namesEqual(entry.name, key)) ++count;
  return count;
}

std::string position(const Position& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

// Every container of the catalogue as sorted text.
std::string catalogueDump() {
  // The set sorts the lines, so the dump does not depend on the order in which a container is
  // walked. It also merges equal lines, which is why a line starts with its kind and the key of
  // its entry.
  std::set<std::string> lines;
  for (const auto& [id, b] : baseById)
    lines.insert("base " + std::to_string(id) + " " + b.nickname + "|" + b.system + "|" +
                 std::to_string(b.strid_name) + "|" + b.file);
  for (const auto& [id, s] : systemById)
    lines.insert("system " + std::to_string(id) + " " + s.nickname + "|" + s.file + "|" + position(s.pos) +
                 "|" + std::to_string(s.strid_name) + "|" + std::to_string(s.ids_info) + "|" +
                 std::to_string(s.NavMapScale) + "|" + s.localFaction);
  for (const auto& [id, objects] : objectsBySystem)
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const SystemObjectDef& o = objects[i];
      // The index makes the order of the objects part of the dump and keeps two objects with the
      // same fields apart. The order matters because baseFaction can find more than one object for
      // a base.
      lines.insert("object " + std::to_string(id) + " " + std::to_string(i) + " " + o.nickname + "|" +
                   std::to_string(o.ids_name) + "|" + position(o.pos) + "|" + std::to_string(o.ids_info) +
                   "|" + o.archetype + "|" + o.base + "|" + o.reputation);
    }
  for (std::size_t i = 0; i < systemLinks.size(); ++i)
    lines.insert("link " + std::to_string(i) + " " + systemLinks[i].first + "|" + systemLinks[i].second);
  for (const auto& [id, c] : commodityById)
    lines.insert("commodity " + c.nickname + "|" + std::to_string(c.ids_name) + "|" +
                 std::to_string(c.ids_info) + "|" + std::to_string(c.units_per_container) + "|" +
                 c.pod_appearance + "|" + c.loot_appearance + "|" + std::to_string(c.decay_per_second) + "|" +
                 std::to_string(c.volume) + "|" + std::to_string(c.hit_pts));
  for (const auto& [nickname, g] : goodByNickname)
    lines.insert("good " + nickname + "|" + g.equipment + "|" + g.category + "|" + std::to_string(g.price) +
                 "|" + std::to_string(g.combinable) + "|" + std::to_string(g.good_sell_price) + "|" +
                 std::to_string(g.bad_buy_price) + "|" + std::to_string(g.bad_sell_price) + "|" +
                 std::to_string(g.good_buy_price) + "|" + g.shop_archetype + "|" + g.item_icon + "|" +
                 g.ship + "|" + g.hull + "|" + g.addon + "|" + g.free_ammo + "|" +
                 std::to_string(g.free_ammo_count) + "|" + std::to_string(g.ids_name) + "|" +
                 std::to_string(g.ids_info));
  for (const auto& [base, market] : marketByBase)
    for (const MarketGoodEntry& e : market.goods)
      lines.insert("market " + base + "|" + e.nickname + "|" + std::to_string(e.level) + "|" +
                   std::to_string(e.reputation) + "|" + std::to_string(e.minStock) + "|" +
                   std::to_string(e.maxStock) + "|" + std::to_string(e.notForMissions) + "|" +
                   std::to_string(e.priceMultiplier));
  for (const auto& [nickname, f] : factionByNickname) {
    lines.insert("faction " + nickname + "|" + std::to_string(f.ids_name) + "|" + std::to_string(f.ids_info) +
                 "|" + std::to_string(f.ids_short_name));
    for (const auto& [other, feeling] : f.reps)
      lines.insert("rep " + nickname + "|" + other + "|" + std::to_string(feeling));
  }
  for (const auto& [affiliation, props] : factionPropsByAffiliation)
    for (const auto& [nickname, ship] : props.npcShips)
      lines.insert("ship " + affiliation + "|" + props.legality + "|" + nickname + "|" + ship.loadout + "|" +
                   ship.ship_archetype + "|" + ship.pilot + "|" + ship.state_graph + "|" + ship.level + "|" +
                   ship.npc_class);
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

// Expected sizes are counted from the files at run time, so the tree can grow without a change
// here. The fixed lower bounds guard the other side: with an empty tree the comparisons of sizes
// would hold as 0 == 0.
TEST(SampleTree, FillsEveryContainerWithoutErrors) {
  EXPECT_EQ(loadTree(kRoot), "");
  const std::filesystem::path data = kRoot / "DATA";
  std::printf(
      "bases %zu, systems %zu, systems with objects %zu, links %zu, commodities %zu, goods %zu, "
      "markets %zu, factions %zu, faction props %zu\n",
      baseById.size(), systemById.size(), objectsBySystem.size(), systemLinks.size(), commodityById.size(),
      goodByNickname.size(), marketByBase.size(), factionByNickname.size(), factionPropsByAffiliation.size());
  EXPECT_EQ(baseById.size(), countSections(data / "UNIVERSE/universe.ini", "Base"));
  EXPECT_EQ(systemById.size(), countSections(data / "UNIVERSE/universe.ini", "System"));
  EXPECT_GE(systemById.size(), 12u);
  // A system whose file is missing gets no entry in objectsBySystem, so equal sizes mean that the
  // system files were found. The loop below relies on it: at(id) throws for a system without an
  // entry.
  EXPECT_EQ(objectsBySystem.size(), systemById.size());
  std::size_t objects = 0;
  for (const auto& [id, system] : systemById) {
    EXPECT_FALSE(system.localFaction.empty()) << system.nickname;
    // universe.ini writes the path with backslashes and in its own letter case. A host file system
    // may tell cases apart, so the test turns the slashes round and looks for the match among all
    // entries instead of opening the path.
    std::string file = system.file;
    std::replace(file.begin(), file.end(), '\\', '/');
    std::size_t inFile = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "UNIVERSE"))
      if (sim::ini::namesEqual(std::filesystem::relative(entry.path(), data / "UNIVERSE").generic_string(),
                               file))
        inFile = countSections(entry.path(), "Object");
    EXPECT_EQ(objectsBySystem.at(id).size(), inFile) << system.nickname;
    objects += inFile;
  }
  EXPECT_GT(objects, 100u);
  // The links are the jump connections of the system files, each both ways.
  std::set<std::pair<std::string, std::string>> gates, links;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "UNIVERSE" / "SYSTEMS")) {
    if (!entry.is_regular_file()) continue;
    // The system of a file is the one whose nickname is the file name, so Li01.ini belongs to
    // Li01. Should none match, the name stays empty and a goto in that file gives a pair that
    // equals no link.
    std::string system;
    for (const auto& [id, def] : systemById)
      if (sim::ini::namesEqual(def.nickname + ".ini", entry.path().filename().string()))
        system = def.nickname;
    // The first value of a goto line is the system on the far side. std::minmax puts the two names
    // in order, so a gate from Li02 to Li01 and its twin from Li01 to Li02 both become the pair
    // Li01, Li02, and the set holds it once.
    for (const auto& section : sim::ini::parseText(testing_support::readFile(entry.path())))
      for (const auto& key : section.entries)
        if (key.name == "goto") gates.insert(std::minmax(system, key.values.at(0).text));
  }
  for (const SystemLink& link : systemLinks) links.insert(std::minmax(link.first, link.second));
  // Fails both for a link that no gate stands for and for a gate that no path led over.
  EXPECT_EQ(links, gates);
  EXPECT_EQ(systemLinks.size(), links.size());  // each once, though the path file repeats them
  EXPECT_EQ(commodityById.size(), countSections(data / "EQUIPMENT/select_equip.ini", "Commodity"));
  EXPECT_EQ(goodByNickname.size(), countSections(data / "EQUIPMENT/goods.ini", "Good"));
  EXPECT_EQ(marketByBase.size(), countSections(data / "EQUIPMENT/market_commodities.ini", "BaseGood"));
  EXPECT_EQ(factionByNickname.size(), countSections(data / "initialworld.ini", "Group"));
  EXPECT_EQ(factionPropsByAffiliation.size(),
            countSections(data / "MISSIONS/faction_prop.ini", "FactionProps"));
  std::size_t ships = 0;
  for (const auto& [affiliation, props] : factionPropsByAffiliation) ships += props.npcShips.size();
  EXPECT_EQ(ships, countLines(data / "MISSIONS/faction_prop.ini", "FactionProps", "npc_ship"));

  // Li01 has the base new players are put down on.
  ASSERT_EQ(baseById.count(CreateID("Li01_07_base")), 1u);
  EXPECT_EQ(baseById.at(CreateID("Li01_07_base")).system, "Li01");
  // An owner is found only if an object of the base's own system names the base and carries a
  // reputation, so a base that no object points to fails here.
  for (const auto& [id, base] : baseById) {
    EXPECT_FALSE(baseFaction(CreateID(base.system.c_str()), base.nickname).empty()) << base.nickname;
  }
  EXPECT_TRUE(pveExcludedSystems.count("Bw01") || pveExcludedSystems.count("St01"));
}

TEST(SampleTree, EveryBaseOwnerHasFourEnemiesWithFighters) {
  loadTree(kRoot);
  std::set<std::string> owners;
  for (const auto& [id, base] : baseById)
    owners.insert(baseFaction(CreateID(base.system.c_str()), base.nickname));
  for (const std::string& owner : owners) {
    // Grows by one faction a round and is handed to the next call, so the fourth choice is made
    // with three factions already listed. An empty affiliation counts as no enemy found.
    std::vector<std::string> used;
    for (int i = 0; i < 4; ++i) {
      NpcSelection selection = chooseEnemyFighter(owner, used);
      EXPECT_FALSE(selection.affiliation.empty()) << owner << " enemy " << i;
      EXPECT_EQ(selection.archetype.state_graph, "FIGHTER");
      used.push_back(selection.affiliation);
    }
  }
}

TEST(SampleTree, DisplayTextsOfTheCatalogueAndThePlugin) {
  loadTree(kRoot);
  {
    // The DLLs are loaded from within the EXE folder. The block ends the change of directory
    // before any text is asked for, so the lookups below run outside that folder.
    WorkingDirectory cwd(kRoot / "EXE");
    loadResourceDlls();
  }
  EXPECT_EQ(resourceDlls.size(), 6u);
  for (const auto& [id, system] : systemById)
    EXPECT_FALSE(resourceString(system.strid_name).empty()) << system.nickname;
  for (const auto& [id, base] : baseById)
    EXPECT_FALSE(resourceString(base.strid_name).empty()) << base.nickname;
  for (const auto& [nickname, good] : goodByNickname)
    if (good.category == "commodity") {
      EXPECT_FALSE(resourceString(good.ids_name).empty()) << nickname;
    }
  // rfind with position 0 can match only at the start, which makes this a prefix test: the PLAYER_
  // factions are left out and need no display name.
  for (const auto& [nickname, faction] : factionByNickname)
    if (nickname.rfind("PLAYER_", 0) != 0) {
      EXPECT_FALSE(resourceString(faction.ids_name).empty()) << nickname;
    }
  for (uint id : {16163u, 50000u, 50001u, 328240u, 196772u, 65763u, 261162u, 66147u})
    EXPECT_FALSE(resourceString(id).empty()) << id;
  resetPlugin();
}

TEST(SampleTree, BinaryFilesGiveTheSameCatalogue) {
  // A copy of the tree with every data file converted to the binary form.
  testing_support::ScratchDir dir;
  // The copy keeps the sample tree untouched, as the files are rewritten in place. The EXE folder
  // can stay empty: the load needs it only as a working directory.
  std::filesystem::copy(kRoot / "DATA", dir.path() / "DATA", std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(dir.path() / "EXE");
  std::size_t converted = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path() / "DATA")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".ini") continue;
    std::string text = testing_support::readFile(entry.path());
    // The text is read whole before the same file is opened with trunc, which empties it. Binary
    // mode keeps the bytes as encode made them, and the unnamed stream closes the file at the end
    // of the statement.
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc)
        << sim::bini::encode(sim::ini::parseText(text));
    ++converted;
  }
  EXPECT_GT(converted, 12u);

  // The first dump has to be taken before the second load, which refills the same global
  // containers.
  loadTree(kRoot);
  std::string fromText = catalogueDump();
  EXPECT_EQ(loadTree(dir.path()), "");
  EXPECT_EQ(catalogueDump(), fromText);
}
