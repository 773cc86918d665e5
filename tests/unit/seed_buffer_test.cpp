// The buffer of mission seeds: the source's values in its order, a fixed
// source obeyed from the next seed on, and nothing kept over a reset.
#include <gtest/gtest.h>

#include <vector>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "util/seed_buffer.h"

namespace {

class SeedBuffer : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
  }
  void TearDown() override {
    sim::world().randomValues.clear();
    sim::world().randomIndex = 0;
    resetPlugin();
  }
  static void fix(std::vector<uint32_t> values) {
    sim::world().randomValues = std::move(values);
    sim::world().randomIndex = 0;
  }
  static std::vector<uint32_t> seeds(std::size_t count) {
    std::vector<uint32_t> drawn;
    for (std::size_t i = 0; i < count; ++i) drawn.push_back(nextSeed());
    return drawn;
  }
};

}  // namespace

TEST_F(SeedBuffer, FollowsTheSourceAsItIsChanged) {
  static const struct {
    const char* what;
    bool systemFirst;  // a block of the system's values drawn before the source is fixed
    bool resetBetween;
    std::vector<uint32_t> first, second;
  } cases[] = {
      {"fixed, then fixed anew", false, false, {5, 6, 7}, {40, 41}},
      {"fixed, then fixed anew after a reset", false, true, {5, 6, 7}, {40, 41}},
      {"the system's, then fixed after a reset", true, true, {}, {9, 10, 11}},
  };
  for (const auto& c : cases) {
    resetPlugin();
    if (c.systemFirst) {
      sim::world().randomValues.clear();
      nextSeed();
    } else {
      fix(c.first);
      EXPECT_EQ(seeds(2), std::vector<uint32_t>(c.first.begin(), c.first.begin() + 2)) << c.what;
    }
    if (c.resetBetween) resetPlugin();
    fix(c.second);
    std::vector<uint32_t> expected = c.second;
    expected.push_back(c.second.back());  // the source repeats its last value
    EXPECT_EQ(seeds(expected.size()), expected) << c.what;
  }
}
