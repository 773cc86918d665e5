#include "frame/timers.h"

#include "channel/client_channel.h"
#include "frame/plugin.h"
#include "missions/pve_waves.h"
#include "navigation/waypoints.h"

TimerEntry timers[3] = {
    {updateWaypoints, 1000, 0},
    {expirePendingMessages, 1000, 0},
    {pveWaveTick, 1000, 0},
};

void resetTimers() {
  for (TimerEntry& timer : timers) timer.lastRun = 0;
}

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
