// The timers the server tick drives.
#pragma once

#include "platform/host.h"

// One timer: a function run every `interval` milliseconds.
struct TimerEntry {
  void (*function)();
  mstime interval;
  mstime lastRun;  // 0 at load, so the first tick runs every timer
};

// The timer table, run in order.
extern TimerEntry timers[3];

// Back to the state at load: the table as built, and no timer has run yet.
void resetTimers();

// Runs every timer whose interval has passed, each at most once per call;
// then reports what the trade log could not write.
int runTimers();
