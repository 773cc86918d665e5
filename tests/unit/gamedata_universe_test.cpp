// The universe half of the catalogue: universe.ini, the system files and the
// jump links.
#include <gtest/gtest.h>

#include "game_tree.h"
#include "gamedata/universe.h"
#include "platform/game.h"

using testing_support::GameTree;
using testing_support::kNoLinksLine;
using testing_support::kNoPathsLine;

TEST(PathLines, NamesThatBecomeLinks) {
  using Names = std::vector<std::string>;
  // With five values or more the first three and the last fall away: A, F, A, B, C, D, E, F leaves
  // B to E. With three or four only the first and the last do, so Li01, Li02, Li01, Li02 leaves
  // Li02, Li01. A line counts only if it starts with Path in this spelling and has a blank on
  // either side of the equals sign.
  static const struct {
    const char* line;
    Names names;
  } cases[] = {
      {"Path = Li01, Li01, Li01", {"Li01"}},
      {"Path = Li01, Li02, Li01, Li02", {"Li02", "Li01"}},
      {"Path = Li01, Li04, Li01, Li02, Li04", {"Li02"}},
      {"Path = Li01, Rh02, Li01, Li03, Rh01, Rh02", {"Li03", "Rh01"}},
      {"Path = A, F, A, B, C, D, E, F", {"B", "C", "D", "E"}},
      {"path = Li01, Li02, Li01, Li02", {}},  // lower case
      {"Path= Li01, Li02, Li01, Li02", {}},   // no blank
      {" Path = Li01, Li02, Li01, Li02", {}},
      {"[SystemConnections]", {}},
      {"Path = Li01, Li02", {}},  // fewer than two commas
      {"Path = Li01", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pathLineNames(c.line), c.names) << c.line;
}

TEST(UniverseCatalogue, BasesSystemsAndTheirFiles) {
  GameTree tree;
  // The second Li01_01_Base has no strid_name or file, so the checks for 0 and an empty file show
  // that nothing of the first section is merged in. The section without a nickname is kept as a
  // base all the same.
  tree.file("DATA/UNIVERSE/universe.ini",
            "[Base]\nnickname = Li01_01_Base\nsystem = Li01\nstrid_name = 196610\nfile = a.ini\n"
            "[Base]\nnickname = Li01_01_Base\nsystem = Li02\n"  // replaces the first whole
            "[Base]\nsystem = Li09\n"                           // no nickname
            "[System]\nnickname = Li01\nfile = Systems\\LI01\\li01.ini\npos = 3, -1\nstrid_name = 7\n"
            "ids_info = 8\nNavMapScale = 1.5\n"
            "[system]\nnickname = Li02\nfile = systems\\li02\\li02.ini\npos = 3\n"
            "[System]\nnickname = Li03\nfile = systems\\missing.ini\n");
  // The folder and file names differ in letter case from the paths in universe.ini, and the load
  // must find them still.
  tree.file("DATA/UNIVERSE/SYSTEMS/Li01/Li01.ini",
            "[SystemInfo]\nlocal_faction = li_p_grp\n[SystemInfo]\nlocal_faction = li_n_grp\n"
            "[Object]\nnickname = Li01_01\nids_name = 11\nids_info = 12\npos = 100, 0, -200\n"
            "archetype = station\nbase = Li01_01_Base\nreputation = li_n_grp\n"
            "[object]\nnickname = Li01_sun\npos = 1, 2\nArchetype = sun\n");
  tree.file("DATA/UNIVERSE/systems/LI02/li02.ini", "[Object]\nnickname = Li02_01\n");
  EXPECT_EQ(tree.load(), kNoPathsLine);

  ASSERT_EQ(baseById.size(), 2u);
  // Looked up in lower case, though the file writes Li01_01_Base: CreateID gives the same id for
  // both.
  const BaseDef& base = baseById.at(CreateID("li01_01_base"));
  EXPECT_EQ(base.system, "Li02");
  EXPECT_EQ(base.strid_name, 0u);
  EXPECT_EQ(base.file, "");
  EXPECT_EQ(baseById.at(CreateID("")).system, "Li09");

  ASSERT_EQ(systemById.size(), 3u);
  const SystemDef& li01 = systemById.at(CreateID("Li01"));
  EXPECT_EQ(li01.pos.x, 3.0f);
  EXPECT_EQ(li01.pos.y, -1.0f);
  EXPECT_EQ(li01.pos.z, 0.0f);
  EXPECT_EQ(li01.strid_name, 7u);
  EXPECT_EQ(li01.ids_info, 8u);
  EXPECT_EQ(li01.NavMapScale, 1.5f);
  EXPECT_EQ(li01.localFaction, "li_n_grp");  // the last [SystemInfo] wins
  const SystemDef& li02 = systemById.at(CreateID("Li02"));
  EXPECT_EQ(li02.pos.x, 0.0f);  // one value leaves the position
  EXPECT_EQ(li02.NavMapScale, 0.0f);
  EXPECT_EQ(li02.localFaction, "");
  // A system whose file is missing still stands in systemById; it only lacks an entry in
  // objectsBySystem, where at() would throw for it.
  EXPECT_EQ(systemById.at(CreateID("Li03")).localFaction, "");
  EXPECT_EQ(objectsBySystem.count(CreateID("Li03")), 0u);

  const auto& objects = objectsBySystem.at(CreateID("Li01"));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].nickname, "Li01_01");
  EXPECT_EQ(objects[0].ids_name, 11u);
  EXPECT_EQ(objects[0].ids_info, 12u);
  EXPECT_EQ(objects[0].pos.x, 100.0f);
  EXPECT_EQ(objects[0].pos.z, -200.0f);
  EXPECT_EQ(objects[1].archetype, "sun");
  EXPECT_EQ(objects[1].pos.x, 0.0f);  // two values leave the position
  EXPECT_EQ(objectsBySystem.at(CreateID("Li02")).size(), 1u);

  // The owner is the reputation of the object whose base key names the base. The system comes from
  // the argument and not from baseById, where this base now belongs to Li02. Objects without a
  // base and a system without objects give an empty text.
  EXPECT_EQ(baseFaction(CreateID("Li01"), "Li01_01_Base"), "li_n_grp");
  EXPECT_EQ(baseFaction(CreateID("Li01"), "li01_01_base"), "");  // exact text only
  EXPECT_EQ(baseFaction(CreateID("Li02"), "Li01_01_Base"), "");
  EXPECT_EQ(baseFaction(CreateID("Li03"), "Li01_01_Base"), "");
}

// With BaseOwnerAnyCase the owner object may name its base in any letter case,
// as the game's ID of the nickname does; the first object in file order wins.
TEST(UniverseCatalogue, BaseOwnersByExactTextOrByGameId) {
  GameTree tree;
  tree.file("DATA/UNIVERSE/universe.ini", "[System]\nnickname = Li01\nfile = systems\\li01\\li01.ini\n");
  tree.file("DATA/UNIVERSE/SYSTEMS/LI01/li01.ini",
            "[Object]\nnickname = a\nbase = LI01_02_BASE\nreputation = co_grp\n"
            "[Object]\nnickname = b\nbase = li01_01_base\nreputation = li_n_grp\n"
            "[Object]\nnickname = c\nbase = Li01_02_Base\nreputation = li_p_grp\n");
  tree.load();
  // For Li01_02_Base the exact comparison passes over object a, written LI01_02_BASE, and reaches
  // c with li_p_grp, while the comparison by id stops at a with co_grp. The name with a trailing
  // underscore shows that a longer name does not match by its beginning.
  static const struct {
    bool anyCase;
    const char* base;
    const char* owner;
  } cases[] = {
      {false, "Li01_01_Base", ""},         {false, "li01_01_base", "li_n_grp"},
      {false, "Li01_02_Base", "li_p_grp"}, {true, "Li01_01_Base", "li_n_grp"},
      {true, "LI01_01_BASE", "li_n_grp"},  {true, "Li01_02_Base", "co_grp"},
      {true, "Li01_03_Base", ""},          {true, "Li01_01_Base_", ""},
  };
  for (const auto& c : cases) {
    BaseOwnerAnyCase = c.anyCase;
    EXPECT_EQ(baseFaction(CreateID("Li01"), c.base), c.owner) << c.anyCase << " " << c.base;
  }
  // The switch is a global, and other tests that call baseFaction expect exact text.
  BaseOwnerAnyCase = false;
}

TEST(UniverseCatalogue, MissingFilesAreSkippedSilently) {
  GameTree tree;
  EXPECT_EQ(tree.load(), kNoPathsLine);
  EXPECT_TRUE(baseById.empty());
  EXPECT_TRUE(systemLinks.empty());
  // These two lists are filled even from a tree without files, so they do not depend on the data.
  EXPECT_EQ(missionDestinationSystems.size(), 46u);
  EXPECT_EQ(missionDestinationSystems.front(), "Hi01");
  EXPECT_EQ(missionDestinationSystems.back(), "Ew01");
  EXPECT_EQ(pveExcludedSystems.size(), 26u);
  EXPECT_EQ(pveExcludedSystems.count("St02c"), 1u);
  EXPECT_EQ(pveExcludedSystems.count("st01"), 0u);
}

// The path file gives a link again on every path that passes it, either way
// round; the catalogue keeps it once, where it first came.
TEST(UniverseCatalogue, EachLinkOfThePathFileOnce) {
  GameTree tree;
  // Only the names that pathLineNames keeps are joined, each to the next. The Li04 line keeps
  // Li02, Li01, Li03, Rh01: its first and last pairs are known already, and only Li01 to Li03 is
  // new. The lines with a semicolon or a lower-case path give nothing.
  tree.file("DATA/UNIVERSE/SYSTEMS_SHORTEST_PATH.INI",
            "[SystemConnections]\r\n"
            "Path = Li01, Li01, Li01\r\n"
            "Path = Li01, Li02, Li01, Li02\r\n"
            "Path = Li01, Rh02, Li01, Li03, Rh01, Rh02\r\n"
            "; Path = Li09, Li08, Li09, Li08\r\n"
            "path = Li07, Li06, Li07, Li06\r\n"
            "Path = Li02, Li01, Li02, Li01\r\n"
            "Path = Rh02, Li01, Rh02, Rh01, Li03, Li01\r\n"
            "Path = Li04, Rh02, Li04, Li02, Li01, Li03, Rh01, Rh02\r\n"
            "Path = Li01, Li02, Li01, Li02");  // the last line has no line end
  EXPECT_EQ(tree.load(), "");
  static const struct {
    const char* first;
    const char* second;
  } expected[] = {{"Li02", "Li01"}, {"Li03", "Rh01"}, {"Li01", "Li03"}};
  ASSERT_EQ(systemLinks.size(), std::size(expected));
  for (std::size_t i = 0; i < systemLinks.size(); ++i) {
    EXPECT_EQ(systemLinks[i].first, expected[i].first) << i;
    EXPECT_EQ(systemLinks[i].second, expected[i].second) << i;
    // Stays 1 even for Li02 and Li01, which four lines give.
    EXPECT_EQ(systemLinks[i].weight, 1);
  }
}

TEST(UniverseCatalogue, APathFileWithoutLinksIsReportedWhenThereAreSystems) {
  // The path file exists in each case, so this is the message for a file without links and not the
  // one for an absent file. The third row has no section header and still gives its link: lines
  // are taken by how they start, not by section.
  static const struct {
    const char* universe;
    const char* paths;
    bool reported;
  } cases[] = {
      {"[System]\nnickname = Li01\n", "", true},
      {"[System]\nnickname = Li01\n", "[SystemConnections]\npath = Li01, Li02, Li01, Li02\n", true},
      {"[System]\nnickname = Li01\n", "Path = Li01, Li02, Li01, Li02\n", false},
      {"[Base]\nnickname = Li01_01_Base\n", "", false},  // no systems, nothing to link
  };
  for (const auto& c : cases) {
    GameTree tree;
    tree.file("DATA/UNIVERSE/universe.ini", c.universe);
    tree.file("DATA/UNIVERSE/systems_shortest_path.ini", c.paths);
    EXPECT_EQ(tree.load(), c.reported ? kNoLinksLine : "") << c.universe << c.paths;
  }
}

TEST(UniverseCatalogue, MalformedNumberSkipsItsSectionAndLoadingGoesOn) {
  GameTree tree;
  // The word none has no digits for stoul, and the second pos value lies far above the largest
  // float, about 3.4e38, so the two give different errors.
  tree.file("DATA/UNIVERSE/universe.ini",
            "[Base]\nnickname = Good_Base\nstrid_name = 5\n"
            "[Base]\nnickname = Bad_Base\nstrid_name = none\n"
            "[System]\nnickname = Li01\nfile = li01.ini\npos = 1, 99999999999999999999999999999999999999999\n"
            "[System]\nnickname = Li02\nfile = li02.ini\n");
  tree.file("DATA/UNIVERSE/li02.ini", "[Object]\nnickname = a\nids_name = -\n[Object]\nnickname = b\n");
  tree.file("DATA/UNIVERSE/systems_shortest_path.ini", "");
  std::string console = tree.load();
  // Sections are counted from 1 through the whole file and not by kind: the bad system is section
  // 3, after two bases.
  EXPECT_EQ(console,
            "Gamedata error: ../data/universe/universe.ini, section 2 [Base], key strid_name: "
            "invalid stoul argument; section skipped\n"
            "Gamedata error: ../data/universe/universe.ini, section 3 [System], key pos: "
            "stof argument out of range; section skipped\n"
            "Gamedata error: ../data/universe/li02.ini, section 1 [Object], key ids_name: "
            "invalid stoul argument; section skipped\n" +
                kNoLinksLine);
  EXPECT_EQ(baseById.count(CreateID("Good_Base")), 1u);
  // The nickname stands before the bad key, yet no half-filled base is left: a section is stored
  // whole or not at all.
  EXPECT_EQ(baseById.count(CreateID("Bad_Base")), 0u);
  EXPECT_EQ(systemById.count(CreateID("Li01")), 0u);
  ASSERT_EQ(objectsBySystem.at(CreateID("Li02")).size(), 1u);
  EXPECT_EQ(objectsBySystem.at(CreateID("Li02"))[0].nickname, "b");
}
