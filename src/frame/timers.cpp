#include "frame/timers.h"

#include "frame/plugin.h"

namespace {

// Timers whose feature is not part of this build run and do nothing.
void reservedTimer() {}

}  // namespace

TimerEntry timers[3] = {
    {reservedTimer, 1000, 0},  // waypoint update of all players in groups
    {reservedTimer, 1000, 0},  // expiry of unacknowledged launcher messages
    {reservedTimer, 1000, 0},  // PvE mission waves
};

int runTimers() {
  pluginReturnCode = DEFAULT_RETURNCODE;
  for (TimerEntry& timer : timers) {
    if (timeInMS() - timer.lastRun >= timer.interval) {
      timer.lastRun = timeInMS();
      timer.function();
    }
  }
  return 0;
}
