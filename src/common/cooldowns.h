// Running cooldowns by key on the host's millisecond clock (timeInMS, the
// clock of the timers): when each one started, so that one rule decides how
// long is left and the table keeps only cooldowns that still run.
#pragma once

#include <iterator>
#include <map>

#include "platform/host.h"

// Whole seconds in `milliseconds`, a started second counting as one: the wait
// after which a refused try certainly succeeds.
constexpr unsigned wholeSecondsLeft(mstime milliseconds) {
  return static_cast<unsigned>((milliseconds + 999) / 1000);
}

template <typename Key>
class Cooldowns {
 public:
  // Milliseconds left at `now` of key's cooldown of `seconds`; 0 when none runs.
  mstime left(const Key& key, unsigned seconds, mstime now) const {
    const auto it = started_.find(key);
    if (it == started_.end()) return 0;
    const mstime length = static_cast<mstime>(seconds) * 1000;
    const mstime passed = now - it->second;
    return passed < length ? length - passed : 0;
  }

  // Starts key's cooldown at `now`, replacing a running one.
  void start(const Key& key, mstime now) { started_[key] = now; }

  // Forgets every cooldown of `seconds` that has run out at `now` (all of
  // them when `seconds` is 0).
  void prune(unsigned seconds, mstime now) {
    for (auto it = started_.begin(); it != started_.end();)
      it = left(it->first, seconds, now) == 0 ? started_.erase(it) : std::next(it);
  }

  // The cooldowns kept.
  std::size_t size() const { return started_.size(); }

  // Forgets all.
  void clear() { started_.clear(); }

 private:
  std::map<Key, mstime> started_;
};
