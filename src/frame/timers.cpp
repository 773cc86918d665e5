#include "frame/timers.h"

#include "channel/client_channel.h"
#include "frame/plugin.h"
#include "navigation/waypoints.h"

namespace {

// Timers whose feature is not part of this build run and do nothing.
void reservedTimer() {}

}  // namespace

TimerEntry timers[3] = {
    {updateWaypoints, 1000, 0},
    {expirePendingMessages, 1000, 0},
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
