// The timer table driven by the server tick.
#include <gtest/gtest.h>

#include "frame/plugin_reset.h"
#include "frame/timers.h"
#include "game/world.h"

namespace {

int runs[3];
void countFirst() { ++runs[0]; }
void countSecond() { ++runs[1]; }
void countThird() { ++runs[2]; }

class Timers : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
    // The counters are globals, so the counts of an earlier test would carry over without this.
    for (int& count : runs) count = 0;
    timers[0] = {countFirst, 1000, 0};
    timers[1] = {countSecond, 1000, 0};
    timers[2] = {countThird, 1000, 0};
  }
  // Takes the counting functions out of the global table again, so later tests find the plugin's
  // own timers.
  void TearDown() override { resetPlugin(); }
};

TEST_F(Timers, FirstTickRunsEveryTimerThenOncePerInterval) {
  runTimers();
  EXPECT_EQ(runs[0] + runs[1] + runs[2], 3);
  for (int tick = 0; tick < 9; ++tick) {
    sim::world().clockMs += 100;
    runTimers();
  }
  EXPECT_EQ(runs[0], 1);  // 900 ms later: not yet
  sim::world().clockMs += 100;
  runTimers();
  EXPECT_EQ(runs[0], 2);
  EXPECT_EQ(runs[1], 2);
  EXPECT_EQ(runs[2], 2);
}

TEST_F(Timers, LongGapRunsEachTimerOnceNotTwice) {
  runTimers();
  // The gap spans two whole intervals of 1000 ms, yet each timer runs once: lastRun jumps to the
  // current clock instead of advancing by one interval.
  sim::world().clockMs += 2500;
  runTimers();
  EXPECT_EQ(runs[0], 2);
  EXPECT_EQ(runs[1], 2);
  EXPECT_EQ(runs[2], 2);
  EXPECT_EQ(timers[0].lastRun, sim::world().clockMs);
}

// A host that swapped the table's functions gets the plugin's own back.
TEST_F(Timers, ThePluginResetPutsBackTheTableAsLoaded) {
  resetPlugin();
  // The counters stay at zero because the reset dropped the counting functions, while lastRun
  // shows that the restored entries did run.
  runTimers();
  EXPECT_EQ(runs[0] + runs[1] + runs[2], 0);
  for (const TimerEntry& timer : timers) EXPECT_EQ(timer.lastRun, sim::world().clockMs);
}

}  // namespace
