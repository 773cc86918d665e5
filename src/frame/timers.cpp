/*
 * Runs a small fixed table of once-a-second functions from the server tick, then services the
 * store caches and reports trade log faults on every call, whether or not a timer was due.
 */
#include "frame/timers.h"

#include <algorithm>
#include <iterator>

#include "channel/client_channel.h"
#include "db/store_memory.h"
#include "frame/plugin.h"
#include "missions/pve_waves.h"
#include "navigation/waypoints.h"
#include "trade/trade_log.h"

namespace {

constexpr TimerEntry kTimersAtLoad[3] = {
    {updateWaypoints, 1000, 0},
    {expirePendingMessages, 1000, 0},
    {pveWaveTick, 1000, 0},
};

}  // namespace

TimerEntry timers[3] = {kTimersAtLoad[0], kTimersAtLoad[1], kTimersAtLoad[2]};

void resetTimers() {
  std::copy(std::begin(kTimersAtLoad), std::end(kTimersAtLoad), std::begin(timers));
}

int runTimers() {
  pluginReturnCode = DEFAULT_RETURNCODE;
  for (TimerEntry& timer : timers) {
    if (timeInMS() - timer.lastRun >= timer.interval) {
      // Stamped before the call with the current time, so a late tick runs the function once and
      // missed intervals are not made up.
      timer.lastRun = timeInMS();
      timer.function();
    }
  }
  serviceStoreCaches(static_cast<int64_t>(timeInMS()));
  reportTradeLogFaults();
  return 0;
}
