// What happens before the plugin serves players.
#pragma once

// The start-up reason of a library that is being attached to the process.
inline constexpr int kProcessAttach = 1;

// The load-time start-up; runs its work once per process for reason 1 and
// always reports success.
bool startUp(int reason);
