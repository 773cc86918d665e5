// What happens before the plugin serves players.
#pragma once

// The start-up reason of a library that is being attached to the process.
inline constexpr int kProcessAttach = 1;

#include <cstdint>

// The load-time start-up: seeds the runtime's generator on every call; for
// reason 1, once per process, starts the log file, prints the banner, patches
// server.dll and common.dll and loads the game data. Always reports success.
bool startUp(int reason);

// The time since the start-up, on the monotonic clock.
int64_t nanosSinceStartUp();

// The library is being unloaded by its host (not at the process's end, whose
// other threads are gone already): what the write-behind queue holds is
// written within its bounded time, then what waits for the log file.
void shutDown();
