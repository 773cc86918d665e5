// The random draws of mission generation: weighted choices, the unit real and
// the grid of encounter positions, all from a fixed random source.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/universe.h"
#include "missions/mission_draws.h"
#include "platform/os.h"

namespace {

// SetUp empties both the simulated server and the plugin's registries, and TearDown resets the
// plugin once more, so the systems and objects a test puts into the global maps do not reach the
// next test.
class MissionDraws : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
  }
  void TearDown() override { resetPlugin(); }

  // Every later draw seeds its generator with the next of 1, 2, 3, ...
  static void seedsFromOne(std::size_t count) {
    auto& values = sim::world().randomValues;
    values.resize(count);
    std::iota(values.begin(), values.end(), 1u);
    // Rewinding the index lets a second call replay the same seeds, which the comparison of fresh
    // and measured-once draws depends on.
    sim::world().randomIndex = 0;
  }
};

constexpr uint kSystem = 77;

}  // namespace

TEST_F(MissionDraws, WeightedDrawsFollowTheirWeights) {
  static const struct {
    std::vector<int> values;
    std::vector<int> weights;
  } cases[] = {
      {{1, 2, 3, 4, 5}, {30, 25, 25, 10, 10}},
      {{5, 6, 7, 8}, {50, 20, 20, 10}},
      {{9, 4}, {0, 1}},
  };
  const int kDraws = 20000;
  for (const auto& c : cases) {
    seedsFromOne(kDraws);
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[drawWeighted(c.values, c.weights)];
    // The 0.0 start value makes the sum a double, so the division below keeps its fraction: weight
    // 30 of 100 gives 0.3, not 0.
    const double total = std::accumulate(c.weights.begin(), c.weights.end(), 0.0);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const double expected = c.weights[i] / total;
      // With 20000 draws the standard deviation of a share is at most about 0.0035, so 0.015
      // leaves room for about four of them.
      EXPECT_NEAR(seen[c.values[i]] / double(kDraws), expected, 0.015) << "value " << c.values[i];
      // The tolerance above would let through up to 300 draws of a value with weight 0, so its
      // absence is checked exactly.
      if (c.weights[i] == 0) {
        EXPECT_EQ(seen[c.values[i]], 0);
      }
    }
  }
}

TEST_F(MissionDraws, EachWeightedDrawSeedsItsOwnGenerator) {
  sim::world().randomValues = {42};  // every generator gets the same seed
  const int first = drawWeighted({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1});
  // A generator carried on from call to call would move on and soon give another of the five
  // equally likely values; 20 repeats of the first show that each call starts from its seed again.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(drawWeighted({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}), first);
}

TEST_F(MissionDraws, UnitRealsStayBelowOne) {
  std::mt19937 generator(7);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const double u = uniformUnit(generator);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST_F(MissionDraws, EncounterPositionsLieOnTheGridScaledByTheNavMap) {
  // The step is 34000 divided by the nav map scale, so 2.0 gives 17000 and 1.36 gives 25000. An
  // unknown system and a scale of zero or less keep the full 34000.
  static const struct {
    bool known;
    float navMapScale;
    float step;
  } cases[] = {{false, 0, 34000.0f},
               {true, 0, 34000.0f},
               {true, -1, 34000.0f},
               {true, 2.0f, 17000.0f},
               {true, 1.36f, 34000.0f / 1.36f}};
  for (const auto& c : cases) {
    resetPlugin();
    if (c.known) systemById[kSystem] = SystemDef{"Xx01", "", {}, 0, 0, c.navMapScale, ""};
    seedsFromOne(400);
    std::map<std::pair<int, int>, int> points;
    for (int i = 0; i < 400; ++i) {
      const Vector p = randomEncounterPosition(kSystem, 5000.0f);
      // Dividing by the step turns a position back into grid indices: x = -34000 with step 17000
      // is index -2. The indices run from -2 to 1 on both axes, hence the 16 points expected
      // below.
      const float k = p.x / c.step, m = p.z / c.step;
      ASSERT_EQ(p.y, 0.0f);
      ASSERT_NEAR(k, std::round(k), 1e-5) << p.x;
      ASSERT_NEAR(m, std::round(m), 1e-5) << p.z;
      ASSERT_GE(std::round(k), -2);
      ASSERT_LE(std::round(k), 1);
      ASSERT_GE(std::round(m), -2);
      ASSERT_LE(std::round(m), 1);
      ++points[{int(std::round(k)), int(std::round(m))}];
    }
    EXPECT_EQ(points.size(), 16u) << "every grid point comes up";
  }
}

TEST_F(MissionDraws, EncounterPositionsKeepAwayFromObjects) {
  // Objects on 15 of the 16 points (step 34000): only (34000, 0, 34000) is free.
  std::vector<SystemObjectDef> objects;
  // Each object lies 4999 from its own point, just inside the minimum of 5000, and 29001 or more
  // from any other point, so it blocks that one alone.
  for (int k = -2; k <= 1; ++k)
    for (int m = -2; m <= 1; ++m)
      if (k != 1 || m != 1)
        objects.push_back({"o", 0, {k * 34000.0f + 4999.0f, 0, m * 34000.0f}, 0, "", "", ""});
  objectsBySystem[kSystem] = objects;
  seedsFromOne(50);
  for (int i = 0; i < 50; ++i) {
    const Vector p = randomEncounterPosition(kSystem, 5000.0f);
    EXPECT_EQ(p.x, 34000.0f);
    EXPECT_EQ(p.z, 34000.0f);
  }
  // Exactly the minimum distance away is far enough (y does not count).
  objectsBySystem[kSystem] = {{"o", 0, {0, 99999.0f, 5000.0f}, 0, "", "", ""}};
  seedsFromOne(200);
  int atOrigin = 0;
  for (int i = 0; i < 200; ++i) {
    const Vector p = randomEncounterPosition(kSystem, 5000.0f);
    if (p.x == 0 && p.z == 0) ++atOrigin;
  }
  // The object is exactly 5000 from the origin in x and z. If that counted as too close, the other
  // 15 points would be free and the origin would never be drawn.
  EXPECT_GT(atOrigin, 0);
}

TEST_F(MissionDraws, WhenNoPointIsFarEnoughTheFarthestIsTaken) {
  // One object at each point, and a second one close to every point but the
  // case's, whose nearest object is the one on it: all are too close.
  static const struct {
    int k, m;  // the farthest point is (k * 34000, m * 34000)
  } cases[] = {{-2, -2}, {1, 0}};
  for (const auto& c : cases) {
    std::vector<SystemObjectDef> objects;
    for (int k = -2; k <= 1; ++k)
      for (int m = -2; m <= 1; ++m) {
        // Both offsets are below the minimum of 5000, so no point is free; the case's point wins
        // because its nearest object is 3000 away and that of every other point 1000.
        const float offset = (k == c.k && m == c.m) ? 3000.0f : 1000.0f;
        objects.push_back({"o", 0, {k * 34000.0f + offset, 0, m * 34000.0f}, 0, "", "", ""});
      }
    objectsBySystem[kSystem] = objects;
    sim::world().randomValues = {5};
    const Vector p = randomEncounterPosition(kSystem, 5000.0f);
    EXPECT_EQ(p.x, c.k * 34000.0f) << c.k << "," << c.m;
    EXPECT_EQ(p.z, c.m * 34000.0f) << c.k << "," << c.m;
  }
}

TEST_F(MissionDraws, EncounterPositionReseedsTheRuntimeGeneratorWithTheClock) {
  sim::setCalendar(1'700'000'123);
  // Another seed first, so that the match below can only come from the call reseeding the
  // generator. It also needs the call to take no rand() value after reseeding.
  srand(99);
  randomEncounterPosition(kSystem, 5000.0f);
  const int after = rand();
  srand(static_cast<unsigned>(os::now()));
  EXPECT_EQ(after, rand());
}

// A grid measured once draws, one call after another, the points that as many
// calls of randomEncounterPosition draw from the same seeds.
TEST_F(MissionDraws, AGridMeasuredOnceDrawsAsFreshPositions) {
  std::vector<SystemObjectDef> crowded;  // only (34000, 0, 34000) is free
  for (int k = -2; k <= 1; ++k)
    for (int m = -2; m <= 1; ++m)
      if (k != 1 || m != 1) crowded.push_back({"o", 0, {k * 34000.0f, 0, m * 34000.0f}, 0, "", "", ""});
  std::vector<SystemObjectDef> full = crowded;  // none is free: the farthest is taken
  // The last point now has an object 3000 away while the others have one right on them, so it is
  // still the expected point, but through the fallback.
  full.push_back({"o", 0, {34000.0f + 3000.0f, 0, 34000.0f}, 0, "", "", ""});
  static const struct {
    const char* what;
    float navMapScale;
    std::vector<SystemObjectDef> objects;
  } cases[] = {
      {"no objects", 0, {}},
      {"objects far from most points", 2.0f, {{"o", 0, {0, 0, 0}, 0, "", "", ""}}},
      {"one free point", 1.0f, crowded},
      {"no free point", 1.0f, full},
  };
  for (const auto& c : cases) {
    resetPlugin();
    systemById[kSystem] = SystemDef{"Xx01", "", {}, 0, 0, c.navMapScale, ""};
    if (!c.objects.empty()) objectsBySystem[kSystem] = c.objects;
    seedsFromOne(40);
    std::vector<std::pair<float, float>> fresh;
    for (int i = 0; i < 40; ++i) {
      const Vector p = randomEncounterPosition(kSystem, 5000.0f);
      fresh.emplace_back(p.x, p.z);
    }
    // Both runs start from seed 1. The points match only if measuring the grid uses up no seed and
    // each draw takes as many as a fresh call.
    seedsFromOne(40);
    const EncounterGrid grid(kSystem, 5000.0f);
    std::vector<std::pair<float, float>> measuredOnce;
    for (int i = 0; i < 40; ++i) {
      const Vector p = grid.draw();
      measuredOnce.emplace_back(p.x, p.z);
    }
    EXPECT_EQ(measuredOnce, fresh) << c.what;
  }
}
