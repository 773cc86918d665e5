// A small generated install tree loads completely, and its routes agree with
// its own shortest-path file.
#include <gtest/gtest.h>

#include <set>

#include "frame/plugin_reset.h"
#include "game_tree.h"
#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "missions/route_planner.h"
#include "synthetic_tree.h"

// Generates a tree with known totals, loads it as the plugin would, and compares each table with
// the size asked for, so a dropped or doubled entry shows as a wrong count.
TEST(SyntheticTree, SmallInstanceLoadsWhole) {
  testing_support::ScratchDir dir;
  tools::TreeSize size;
  size.systems = 30;
  size.links = 60;
  size.bases = 80;
  size.objects = 500;
  size.commodities = 40;
  size.markets = 70;
  size.factions = 8;
  size.npcShips = 100;
  tools::writeSyntheticTree(dir.path(), size);

  sim::reset();
  resetPlugin();
  {
    // The loader finds its files relative to the working directory, so it has to run inside EXE.
    // The block limits the change to the load, well before the scratch directory goes away.
    testing_support::WorkingDirectory cwd(dir.path() / "EXE");
    loadGameData();
  }
  // An empty console means that the loader reported nothing about the generated files.
  EXPECT_EQ(sim::transcript().consoleText(), "");
  EXPECT_EQ(systemById.size(), 30u);
  EXPECT_EQ(baseById.size(), 80u);
  // The table is keyed by system, so the 500 objects appear only as the sum over its lists.
  std::size_t objects = 0;
  for (const auto& [id, list] : objectsBySystem) objects += list.size();
  EXPECT_EQ(objects, 500u);
  EXPECT_EQ(commodityById.size(), 40u);
  EXPECT_EQ(goodByNickname.size(), 40u);
  EXPECT_EQ(marketByBase.size(), 70u);
  EXPECT_EQ(factionByNickname.size(), 8u);
  std::size_t ships = 0;
  for (const auto& [affiliation, props] : factionPropsByAffiliation) ships += props.npcShips.size();
  EXPECT_EQ(ships, 100u);
  // Every base needs a faction, and that faction an enemy with fighters, even with nothing passed
  // as the second argument.
  for (const auto& [id, base] : baseById) {
    EXPECT_FALSE(baseFaction(CreateID(base.system.c_str()), base.nickname).empty());
    EXPECT_FALSE(chooseEnemyFighter(baseFaction(CreateID(base.system.c_str()), base.nickname), {})
                     .affiliation.empty());
  }
  // Every system reaches every other; hop counts agree with the search.
  for (const auto& [a, from] : systemById)
    for (const auto& [b, to] : systemById) {
      // The pairs include each system with itself, 30 x 30 = 900 in all, and the count is above 0
      // there too. It is therefore the length of the path as listed, not a number of jumps that
      // would be 0 at home.
      int count = jumpCount(from.nickname, to.nickname);
      EXPECT_GT(count, 0);
      EXPECT_EQ(count, static_cast<int>(shortestPath(from.nickname, to.nickname).size()));
    }
  resetPlugin();
}

// The expected totals come from the size object itself, so a change of the defaults needs no
// change here.
TEST(SyntheticTree, TheLargeTreeLoadsWhole) {
  testing_support::ScratchDir dir;
  const tools::TreeSize size;  // the defaults: the tree the benchmarks use
  tools::writeSyntheticTree(dir.path(), size);
  sim::reset();
  resetPlugin();
  {
    testing_support::WorkingDirectory cwd(dir.path() / "EXE");
    loadGameData();
  }
  EXPECT_EQ(sim::transcript().consoleText(), "");
  EXPECT_EQ(systemById.size(), static_cast<std::size_t>(size.systems));
  EXPECT_EQ(baseById.size(), static_cast<std::size_t>(size.bases));
  std::size_t objects = 0;
  for (const auto& [id, list] : objectsBySystem) objects += list.size();
  EXPECT_EQ(objects, static_cast<std::size_t>(size.objects));
  EXPECT_EQ(marketByBase.size(), static_cast<std::size_t>(size.markets));
  EXPECT_EQ(factionByNickname.size(), static_cast<std::size_t>(size.factions));
  std::size_t ships = 0;
  for (const auto& [affiliation, props] : factionPropsByAffiliation) ships += props.npcShips.size();
  EXPECT_EQ(ships, static_cast<std::size_t>(size.npcShips));
  // Both directions of every link appear in the path file's neighbour lines.
  std::set<std::pair<std::string, std::string>> links;
  // minmax orders the two names, so A-B and B-A fall on one entry of the set. The set then counts
  // distinct links whatever their direction.
  for (const SystemLink& link : systemLinks) links.insert(std::minmax(link.first, link.second));
  EXPECT_EQ(links.size(), static_cast<std::size_t>(size.links));
  EXPECT_EQ(systemLinks.size(), links.size());  // each once, not once per path through it
  resetPlugin();
}
