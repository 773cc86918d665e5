// Hop counts between systems and the choice of trade mission destinations.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/game_data.h"
#include "gamedata/universe.h"
#include "missions/route_planner.h"
#include "scratch_dir.h"

namespace {

// Replaces the whole catalogue and builds the index at once. Tests that assign systemLinks
// directly leave the building out on purpose, to check that a lookup notices the change.
void setLinks(std::vector<SystemLink> links) {
  systemLinks = std::move(links);
  buildRouteIndex();
}

// The runtime's generator, to follow the draws that the planner makes.
struct CrtRandom {
  // Holds the same seed that the test passes to srand(), so both sequences start together.
  unsigned state;
  // The state wraps modulo 2^32 and bits 16 to 30 are returned, which gives 0 to 32767. Seed 1
  // makes the state 2745024, and the first number is 41.
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

class RoutePlanner : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
  }
  void TearDown() override { resetPlugin(); }
};

}  // namespace

TEST_F(RoutePlanner, JumpCountsCountBothEnds) {
  // The three graphs join the same systems, once plainly, once with repeats and once with links in
  // both directions, so one table of expected counts holds for each of them.
  static const struct {
    const char* what;
    std::vector<SystemLink> links;
  } graphs[] = {
      {"single links", {{"A", "B"}, {"B", "C"}, {"D", "E"}}},
      {"duplicated links", {{"A", "B"}, {"A", "B"}, {"B", "C"}, {"D", "E"}, {"B", "C"}}},
      {"links both ways", {{"A", "B"}, {"B", "A"}, {"C", "B"}, {"B", "C"}, {"E", "D"}}},
  };
  // A count is the number of systems on the route, both ends included: A to C over B is 3. 0 means
  // that there is no route or that a name is unknown. B to A is 2 although the first graph lists
  // only A to B, so links are followed both ways.
  static const struct {
    const char* from;
    const char* to;
    int count;
  } cases[] = {
      {"A", "A", 1}, {"A", "B", 2}, {"B", "A", 2}, {"A", "C", 3}, {"C", "A", 3}, {"A", "D", 0},
      {"D", "E", 2}, {"A", "X", 0}, {"X", "A", 0}, {"X", "Y", 0}, {"a", "B", 0},  // names are case-sensitive
      {"X", "X", 1},  // the search ends where it starts
  };
  for (const auto& graph : graphs) {
    setLinks(graph.links);
    for (const auto& c : cases) {
      EXPECT_EQ(jumpCount(c.from, c.to), c.count) << graph.what << ": " << c.from << " -> " << c.to;
      EXPECT_EQ(static_cast<int>(shortestPath(c.from, c.to).size()), c.count) << graph.what;
    }
  }
  EXPECT_EQ(shortestPath("A", "C"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(RoutePlanner, NoLinksNoRoutes) {
  setLinks({});
  // Without links even a system's route to itself is 0, whereas an unknown X to X gives 1 as soon
  // as the catalogue holds a link.
  EXPECT_EQ(jumpCount("A", "A"), 0);
  EXPECT_TRUE(shortestPath("A", "A").empty());
}

TEST_F(RoutePlanner, LinksSetAfterTheIndexAreSeen) {
  setLinks({{"A", "B"}});
  // The catalogue grows from one link to two without buildRouteIndex(), so jumpCount() has to see
  // by itself that its index is out of date.
  systemLinks.push_back({"B", "C"});
  EXPECT_EQ(jumpCount("A", "C"), 3);
}

// The catalogue emptied and filled again with as many links as before: the
// index of the old links is not used for the new ones.
TEST_F(RoutePlanner, AnIndexIsBuiltAgainAfterTheCatalogueIsReloaded) {
  // Each load has two links, so comparing the number of links would not reveal the change.
  static const struct {
    const char* what;
    std::vector<SystemLink> links;
    int countAToC;
  } loads[] = {
      {"a chain through B", {{"A", "B"}, {"B", "C"}}, 3},
      {"A next to C", {{"A", "C"}, {"C", "B"}}, 2},
      {"C unreachable", {{"A", "B"}, {"B", "D"}}, 0},
  };
  for (const auto& load : loads) {
    // The reset between the loads is what must make the old index invalid; the new links then
    // arrive in an empty catalogue.
    resetPlugin();
    systemLinks = load.links;  // as a load fills them, without building the index
    EXPECT_EQ(jumpCount("A", "C"), load.countAToC) << load.what;
  }
}

TEST_F(RoutePlanner, WeightsOtherThanOneFollowTheSearch) {
  // A direct link of weight 5 loses against three links of weight 1.
  setLinks({{"A", "D", 5}, {"A", "B"}, {"B", "C"}, {"C", "D"}});
  // The search minimises the sum of weights, 1 + 1 + 1 = 3 against 5, but the result counts
  // systems: A, B, C and D make 4, not 3.
  EXPECT_EQ(jumpCount("A", "D"), 4);
  EXPECT_EQ(jumpCount("A", "D"), static_cast<int>(shortestPath("A", "D").size()));
}

// Among routes of equal weight the search keeps the one its queue yields first;
// the trade offers' jump counts depend on which, so the choice is pinned.
TEST_F(RoutePlanner, RoutesOfEqualWeightAreChosenAsBefore) {
  // The order of the links is part of each case. In the diamond both routes weigh 2, and the route
  // goes over B when A-B is listed before A-C, over C when it is the other way round. Reordering a
  // row's links can change its expected route. The ladder is decided by weight instead: S, B, D, T
  // weighs 1 + 2 + 1 = 4, and S, A, C, T weighs 5.
  static const struct {
    const char* what;
    std::vector<SystemLink> links;
    const char* from;
    const char* to;
    std::vector<std::string> route;
  } cases[] = {
      {"a diamond", {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}}, "A", "D", {"A", "B", "D"}},
      {"a diamond listed the other way",
       {{"C", "D"}, {"B", "D"}, {"A", "C"}, {"A", "B"}},
       "A",
       "D",
       {"A", "C", "D"}},
      {"a diamond backwards", {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}}, "D", "A", {"D", "B", "A"}},
      {"one heavy link against two light ones",
       {{"A", "D", 2}, {"A", "B"}, {"B", "D"}},
       "A",
       "D",
       {"A", "D"}},
      {"the light ones listed first", {{"A", "B"}, {"B", "D"}, {"A", "D", 2}}, "A", "D", {"A", "D"}},
      {"the same, backwards", {{"A", "B"}, {"B", "D"}, {"A", "D", 2}}, "D", "A", {"D", "A"}},
      {"three routes of weight 3",
       {{"A", "E", 3}, {"A", "B"}, {"B", "C"}, {"C", "E"}, {"A", "F", 2}, {"F", "E"}},
       "A",
       "E",
       {"A", "E"}},
      {"a ladder",
       {{"S", "A", 2},
        {"S", "B"},
        {"B", "A"},
        {"A", "C", 2},
        {"B", "D", 2},
        {"C", "T"},
        {"D", "T", 1},
        {"C", "D"}},
       "S",
       "T",
       {"S", "B", "D", "T"}},
      {"a loop on the way",
       {{"A", "A", 1}, {"A", "B", 0}, {"B", "C", 2}, {"A", "C", 2}},
       "A",
       "C",
       {"A", "C"}},
      {"an unreachable end", {{"A", "B", 2}, {"C", "D", 2}}, "A", "D", {}},
      {"an unknown start", {{"A", "B", 2}}, "X", "B", {}},
      {"the same unknown system", {{"A", "B", 2}}, "X", "X", {"X"}},
  };
  for (const auto& c : cases) {
    setLinks(c.links);
    EXPECT_EQ(shortestPath(c.from, c.to), c.route) << c.what;
    // Routes of equal weight can differ in length, such as A, D with 2 systems and A, B, D with 3,
    // so the count is right only if jumpCount() settles ties as shortestPath() does.
    EXPECT_EQ(jumpCount(c.from, c.to), static_cast<int>(c.route.size())) << c.what;
  }
}

// The weighted search follows the links as they stand after a reload, also when
// the catalogue keeps its number of links.
TEST_F(RoutePlanner, WeightedRoutesFollowAReloadedCatalogue) {
  // Each load has three links. From A to C the first weighs 5 directly against 2 over B, the
  // second 1 directly against 3 over B, and the third has no C at all.
  static const struct {
    const char* what;
    std::vector<SystemLink> links;
    std::vector<std::string> route;
  } loads[] = {
      {"a direct heavy link", {{"A", "C", 5}, {"A", "B"}, {"B", "C"}}, {"A", "B", "C"}},
      {"a direct light link", {{"A", "C", 1}, {"A", "B", 2}, {"B", "C"}}, {"A", "C"}},
      {"no route", {{"A", "D", 2}, {"A", "B"}, {"B", "D"}}, {}},
  };
  for (const auto& load : loads) {
    resetPlugin();
    systemLinks = load.links;  // as a load fills them, without building the index
    EXPECT_EQ(shortestPath("A", "C"), load.route) << load.what;
    EXPECT_EQ(jumpCount("A", "C"), static_cast<int>(load.route.size())) << load.what;
  }
}

TEST_F(RoutePlanner, HopCountsEqualTheSearchOnALargeUniverse) {
  // The seed is fixed and the standard defines the sequence of mt19937, so the same universe is
  // built in each run and a failing pair can be reproduced.
  std::mt19937 random(12345);
  const int kSystems = 200;
  std::vector<SystemLink> links;
  auto name = [](int i) { return "Sys" + std::to_string(i); };
  // A ring keeps most systems connected; the rest is random, with repeats.
  for (int i = 0; i + 1 < kSystems - 10; ++i) links.push_back({name(i), name(i + 1)});
  // Adds 411 random links, among which a system may be linked to itself.
  while (links.size() < 600) {
    int a = static_cast<int>(random() % kSystems), b = static_cast<int>(random() % kSystems);
    links.push_back({name(a), name(b)});
  }
  setLinks(links);
  // Every ninth system as a start gives 23 starts with 200 targets each, which keeps the number of
  // full searches down. ASSERT stops at the first pair that differs.
  for (int from = 0; from < kSystems; from += 9)
    for (int to = 0; to < kSystems; ++to)
      ASSERT_EQ(jumpCount(name(from), name(to)), static_cast<int>(shortestPath(name(from), name(to)).size()))
          << name(from) << " -> " << name(to);
}

TEST_F(RoutePlanner, SampleUniverseMatchesItsShortestPathFile) {
  {
    // The block limits the change of working directory to the loading; the file below is found
    // through VEXA_ROOT.
    testing_support::WorkingDirectory cwd(std::filesystem::path(VEXA_ROOT) / "EXE");
    loadGameData();
  }
  ASSERT_FALSE(systemLinks.empty());
  // Every pair the file lists: from, to, then the route from the first to the last.
  std::string text =
      testing_support::readFile(std::filesystem::path(VEXA_ROOT) / "DATA/UNIVERSE/systems_shortest_path.ini");
  std::size_t pairs = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Path = ", 0) != 0) continue;
    // getline() leaves the carriage return of a Windows line end in place, where it would become
    // part of the last system's name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> names;
    // Skips the seven characters of "Path = ".
    std::istringstream parts(line.substr(7));
    for (std::string part; std::getline(parts, part, ',');)
      names.push_back(part.substr(part.find_first_not_of(' ')));
    ASSERT_GE(names.size(), 3u) << line;
    // The first two names are the pair itself and the rest is the route with both ends, so "A, C,
    // A, B, C" has 5 names and a count of 3.
    EXPECT_EQ(jumpCount(names[0], names[1]), static_cast<int>(names.size() - 2)) << line;
    ++pairs;
  }
  // Pairs are ordered and include a system with itself, so n systems need n * n lines. This also
  // fails if the loop above matched no line.
  EXPECT_EQ(pairs, systemById.size() * systemById.size());
  // And the hop counts equal the search for every pair of systems.
  for (const auto& [a, from] : systemById)
    for (const auto& [b, to] : systemById)
      EXPECT_EQ(jumpCount(from.nickname, to.nickname),
                static_cast<int>(shortestPath(from.nickname, to.nickname).size()));
}

// ---- destinations -------------------------------------------------------------

namespace {

constexpr uint kClient = 4;

// Adds a connected player to the empty world; the tests then place systems and bases in the order
// they need. The player's feelings are kept per faction, so two bases of one faction share the
// attitude given last.
class Destinations : public RoutePlanner {
 protected:
  void SetUp() override {
    // Comes first, because the base's SetUp() resets the world and the plugin and would discard
    // what is prepared below.
    RoutePlanner::SetUp();
    fillFixedSystemLists();
    auto& client = sim::world().clients[kClient];
    client.connected = true;
    client.character = L"Trader";
    client.reputation = sim::newReputation();
    // Indexing creates the entry if there is none, so that the player's reputation exists before a
    // base adds a feeling to it.
    sim::world().reputations[client.reputation];
  }

  // Appends to the world's systems, so the order of the calls decides which systems are among the
  // first 25. The returned id comes from the nickname alone and stays the same after a reset.
  static uint addSystem(const std::string& nickname) {
    uint id = CreateID(nickname.c_str());
    sim::world().systems.push_back(
        {std::make_unique<Universe::ISystem>(Universe::ISystem{id, nickname, 0}), ""});
    return id;
  }
  static void placePlayer(uint systemID) { sim::world().clients[kClient].systemID = systemID; }

  // A base with a dock object whose reputation belongs to `faction` (none when
  // empty), towards which the player feels `attitude`.
  static uint addBase(const std::string& nickname, uint systemID, const std::string& faction,
                      float attitude) {
    auto& w = sim::world();
    uint objectID = sim::newObjectID();
    int reputation = sim::newReputation();
    auto& state = w.reputations[reputation];
    if (!faction.empty()) {
      uint group = CreateID(faction.c_str());
      // A faction is entered once, however many bases belong to it.
      if (!sim::groupByID(group)) w.groups.push_back({group, faction, {}, {}});
      state.affiliation = group;
      w.reputations[w.clients[kClient].reputation].groupFeelings[group] = attitude;
    }
    w.solars[objectID].id = objectID;
    w.solars[objectID].reputation = reputation;
    uint baseID = CreateID(nickname.c_str());
    // The base leads to its faction through the dock object: object id, then the solar's
    // reputation, then that reputation's affiliation. Bases are listed in the order of the calls,
    // which is the order the draws count in.
    lstBases.push_back({baseID, nickname, objectID, systemID});
    return baseID;
  }
};

}  // namespace

// The limit counts all systems, not only those whose nickname fits. In the first half Zz00 to Zz24
// fill the 25 places and Li01 is never looked at, so the result is 0.
TEST_F(Destinations, OnlyTheFirst25SystemsAreExamined) {
  placePlayer(addSystem("Zz00"));
  for (int i = 1; i < 25; ++i) addSystem("Zz" + std::to_string(i));
  addSystem("Li01");  // the 26th
  EXPECT_EQ(chooseDestinationSystem(kClient), 0u);

  // SetUp() is called again by hand because the emptied world has no client to place.
  sim::reset();
  SetUp();
  placePlayer(addSystem("Zz00"));
  for (int i = 1; i < 24; ++i) addSystem("Zz" + std::to_string(i));
  uint li01 = addSystem("xLi01x");  // the 25th; a fragment anywhere in the nickname matches
  addSystem("Li02");
  EXPECT_EQ(chooseDestinationSystem(kClient), li01);
}

TEST_F(Destinations, WithoutLinksTheLastOf25DrawsIsTaken) {
  placePlayer(addSystem("Li01"));
  // The elements of a braced list are evaluated from left to right, so the systems are added in
  // the order in which they are written.
  std::vector<uint> ids = {CreateID("Li01"), addSystem("Li02"), addSystem("li03"), addSystem("Rh01")};
  // "li03" matches no fragment (case-sensitive): the candidates are Li01, Li02, Rh01.
  std::vector<uint> candidates = {ids[0], ids[1], ids[3]};
  for (unsigned seed : {1u, 7u, 2024u}) {
    srand(seed);
    CrtRandom expected{seed};
    uint last = 0;
    // Without links no system has a count of 3 or more, so no draw ends the search early and each
    // one replaces the choice before it.
    for (int draw = 0; draw < 25; ++draw) last = candidates[static_cast<std::size_t>(expected.next()) % 3];
    EXPECT_EQ(chooseDestinationSystem(kClient), last) << seed;
    EXPECT_EQ(rand(), expected.next()) << "exactly 25 draws";
  }
}

TEST_F(Destinations, DrawingStopsAtTheFirstSystemThreeSystemsAway) {
  placePlayer(addSystem("Li01"));
  std::vector<uint> candidates = {CreateID("Li01"), addSystem("Li02"), addSystem("Li03"), addSystem("Li04")};
  // Counted from Li01, the systems are 1, 2, 3 and 4 systems away, in the order of the candidates.
  setLinks({{"Li01", "Li02"}, {"Li02", "Li03"}, {"Li03", "Li04"}});
  for (unsigned seed : {3u, 99u, 31337u}) {
    // Seed 3 draws 48, 7196 and 9294, which modulo 4 are 0, 0 and 2: Li01 twice, then Li03, where
    // the drawing stops after three numbers.
    srand(seed);
    CrtRandom expected{seed};
    uint chosen = 0;
    for (int draw = 0; draw < 25; ++draw) {
      std::size_t index = static_cast<std::size_t>(expected.next()) % candidates.size();
      chosen = candidates[index];
      if (index >= 2) break;  // Li03 (3 systems) or Li04 (4)
    }
    EXPECT_EQ(chooseDestinationSystem(kClient), chosen) << seed;
    // Equal next numbers show that the planner also stopped after the same number of draws.
    EXPECT_EQ(rand(), expected.next());
  }
}

TEST_F(Destinations, BasesByFactionFeelingAndNickname) {
  uint li01 = addSystem("Li01");
  // The limit lies between -0.41, refused, and -0.4, still accepted. A base without a faction is
  // refused, and so is a feeling that is not a number, for which every ordered comparison is
  // false. The nickname must contain "base" in either case, as Li01_05_BASE shows.
  static const struct {
    const char* nickname;
    const char* faction;
    float attitude;
    bool chosen;
  } cases[] = {
      {"Li01_01_Base", "li_n_grp", -0.4f, true}, {"Li01_02_Base", "pi_grp", -0.41f, false},
      {"Li01_03_Base", "", 1.0f, false},         {"Li01_04_dock", "li_n_grp", 1.0f, false},
      {"Li01_05_BASE", "co_grp", 0.9f, true},    {"Li01_06_Base", "nan_grp", std::nanf(""), false},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty world, so that it has a single base in Li01 and the outcome
    // does not depend on a draw.
    sim::reset();
    SetUp();
    addSystem("Li01");
    addBase(c.nickname, li01, c.faction, c.attitude);
    // Another system, of a faction of its own, so that its feeling does not
    // overwrite the case's.
    addBase("Li02_01_Base", CreateID("Li02"), "ku_grp", 1.0f);
    MissionDestination destination = chooseDestinationBase(li01, kClient);
    EXPECT_EQ(destination.baseNickname, c.chosen ? c.nickname : "") << c.nickname;
    EXPECT_EQ(destination.baseID, c.chosen ? CreateID(c.nickname) : 0u);
    EXPECT_EQ(destination.systemID, c.chosen ? li01 : 0u);
  }
  // 0 is what chooseDestinationSystem() returns when it finds no system, so a caller may pass its
  // result on unchecked.
  EXPECT_EQ(chooseDestinationBase(0, kClient).baseNickname, "");
}

TEST_F(Destinations, ARandomCandidateInBaseListOrder) {
  uint li01 = addSystem("Li01");
  std::vector<std::string> names = {"Li01_01_Base", "Li01_02_Base", "Li01_03_Base"};
  for (const auto& n : names) addBase(n, li01, "li_n_grp", 0.5f);
  srand(77);
  CrtRandom expected{77};
  // Each call takes one number. Seed 77 starts with 290, and 290 % 3 = 2 picks Li01_03_Base.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(chooseDestinationBase(li01, kClient).baseNickname,
              names[static_cast<std::size_t>(expected.next()) % 3]);
}

// One search reused for a board's draws chooses, draw by draw, what fresh
// calls choose from the same rand() values, and draws as many of them.
TEST_F(Destinations, OneSearchChoosesAsFreshCalls) {
  placePlayer(addSystem("Li01"));
  const uint li02 = addSystem("Li02"), li03 = addSystem("Li03");
  addSystem("Li04");
  addSystem("Rh01");
  // Seen from Li01 the counts are 2 for Li02, 3 for Li03, 4 for Li04 and 5 for Rh01, so three of
  // the five candidates end the drawing.
  setLinks({{"Li01", "Li02"}, {"Li02", "Li03"}, {"Li03", "Li04"}, {"Li04", "Rh01", 2}});
  addBase("Li02_01_Base", li02, "li_n_grp", 0.5f);
  addBase("Li02_02_Base", li02, "li_p_grp", 0.1f);
  addBase("Li02_03_Base", li02, "gd_im_grp", -0.9f);  // disliked
  addBase("Li03_01_Base", li03, "li_n_grp", 0.5f);
  addBase("Li03_02_Dock", li03, "li_n_grp", 0.5f);  // no "base" in its nickname
  // The only base of Li04 is disliked, so drawing that system covers the case of a destination
  // without a base.
  addBase("Li04_01_Base", CreateID("Li04"), "gd_im_grp", -0.9f);
  addBase("Rh01_01_Base", CreateID("Rh01"), "rh_n_grp", 0.0f);
  addBase("Rh01_02_Base", CreateID("Rh01"), "rh_n_grp", 0.0f);

  for (unsigned seed : {5u, 123u, 4096u}) {
    srand(seed);
    std::vector<std::pair<uint, std::string>> fresh;
    for (int i = 0; i < 30; ++i) {
      const uint system = chooseDestinationSystem(kClient);
      fresh.emplace_back(system, chooseDestinationBase(system, kClient).baseNickname);
      // Li02 is asked for in each round, whatever was drawn, so the reused search has to answer
      // repeatedly for the same system.
      fresh.emplace_back(li02, chooseDestinationBase(li02, kClient).baseNickname);
    }
    const int freshNext = rand();

    srand(seed);
    // Made after srand(), so any number that the constructor drew would shift the sequence and
    // show up in the comparison.
    DestinationSearch search(kClient);
    std::vector<std::pair<uint, std::string>> reused;
    for (int i = 0; i < 30; ++i) {
      const uint system = search.chooseSystem();
      reused.emplace_back(system, search.chooseBase(system).baseNickname);
      reused.emplace_back(li02, search.chooseBase(li02).baseNickname);
    }
    EXPECT_EQ(reused, fresh) << seed;
    EXPECT_EQ(rand(), freshNext) << seed;
  }
}
