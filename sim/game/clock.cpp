// The server's clocks, all driven by the simulated time: the millisecond
// clock, the monotonic nanosecond clock and the calendar move together.
#include "game/world.h"
#include "platform/host.h"
#include "platform/os.h"

mstime timeInMS() {
  return sim::world().clockMs;
}

int64_t os::monotonicNanos() {
  return static_cast<int64_t>(sim::world().clockMs) * 1'000'000;
}

std::time_t os::now() {
  const auto& w = sim::world();
  return w.calendarBase + static_cast<std::time_t>((w.clockMs - w.calendarBaseMs) / 1000);
}

void sim::setCalendar(std::time_t when) {
  world().calendarBase = when;
  world().calendarBaseMs = world().clockMs;
}
