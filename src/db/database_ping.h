// Whether the database answers now, and how long one trivial exchange with
// it takes (for the operator's status).
#pragma once

#include <cstdint>
#include <string>

// The outcome of one ping.
struct DatabasePing {
  bool answered = false;
  int64_t roundTripNanos = 0;  // the whole store operation, on the monotonic clock
  std::string error;           // the database error with the password masked; empty when it answered
};

// Runs one store operation of the current connection mode that only selects a
// constant. A failure is not reported on the console: the caller shows it.
DatabasePing pingDatabase();
