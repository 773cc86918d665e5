// The one convention of every store operation: a read gives its value or
// nothing (it failed, and the store has reported why); a write is stored,
// queued (write-behind mode: it will be stored, or its refusal answered
// later) or refused (nothing of it was stored, and the store has reported
// why). What a player reads about either is the caller's to word.
#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

// A read's value, or nothing when the read failed.
template <typename T>
using StoreRead = std::optional<T>;

// What became of a write.
enum class WriteOutcome {
  stored,   // committed
  queued,   // in the write-behind queue
  refused,  // not stored: the database is away or refused it
};

// True when the write is stored or will be: what the callers of the modes
// that wait took as success.
inline bool kept(WriteOutcome outcome) {
  return outcome != WriteOutcome::refused;
}

// The error that ends a callback quietly when a read it cannot go on without
// failed; the store has reported the failure already.
class StoreReadFailed : public std::runtime_error {
 public:
  StoreReadFailed() : std::runtime_error("a store read failed") {}
};

// The read's value; throws StoreReadFailed when it failed.
template <typename T>
T valueOrEnd(StoreRead<T> read) {
  if (!read) throw StoreReadFailed();
  return std::move(*read);
}
