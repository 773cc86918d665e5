// Values of a table kept in memory per key, for write-behind mode: filled by
// the first read of a key, changed by the plugin's own writes, and read again
// now and then through the queue, because other programs change them too. A
// re-read never undoes a local change made after the re-read was queued:
// every local write and every first read of a key takes the next number of a
// sequence, and a re-read queued at number S applies its value for a key only
// when that key's number is at most S. Used by the server thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class RefreshedValues {
 public:
  // Where a re-read stands: the sequence number when it was queued.
  struct Mark {
    uint64_t sequence = 0;
  };

  // The value kept for `key`, if any.
  const Value* find(const Key& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second.value;
  }

  // Keeps `value` for `key`: what a read just found or a local write made.
  void set(const Key& key, Value value) {
    Entry& entry = values_[key];
    entry.value = std::move(value);
    entry.sequence = ++sequence_;
  }

  // The keys kept now, for a re-read, and the mark to apply it with.
  std::pair<std::vector<Key>, Mark> startRefresh() const {
    std::vector<Key> keys;
    keys.reserve(values_.size());
    for (const auto& [key, entry] : values_) keys.push_back(key);
    return {std::move(keys), Mark{sequence_}};
  }

  // Takes what a re-read marked `mark` found, key by key, unless the key
  // changed or was read here after the re-read was queued, or is no longer
  // kept (forgotten meanwhile: the numbers go on, so a key read again after
  // forget() is newer than the re-read).
  void applyRefresh(const Mark& mark, std::vector<std::pair<Key, Value>> found) {
    for (auto& [key, value] : found) {
      auto kept = values_.find(key);
      if (kept == values_.end() || kept->second.sequence > mark.sequence) continue;
      kept->second.value = std::move(value);
    }
  }

  // Drops every value, so that each key is read again when next needed; a
  // re-read still under way changes none of them.
  void forget() { values_.clear(); }

 private:
  struct Entry {
    Value value;
    uint64_t sequence = 0;
  };
  std::map<Key, Entry> values_;
  uint64_t sequence_ = 0;
};
