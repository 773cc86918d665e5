// Values of a table kept in memory per key, for write-behind mode: filled by
// the first read of a key (or of the whole table), changed by the plugin's own
// writes, and read again now and then through the queue, because other
// programs change them too. A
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
    uint64_t forgotten = 0;  // forget() calls before it
  };

  // The value kept for `key`, if any.
  const Value* find(const Key& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second.value;
  }

  // All keys kept, with their values, in key order.
  template <typename Visit>
  void forEach(Visit&& visit) const {
    for (const auto& [key, entry] : values_) visit(key, entry.value);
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
    return {std::move(keys), Mark{sequence_, forgotten_}};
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

  // Takes what a re-read of the whole table marked `mark` found: as
  // applyRefresh() for the keys kept, and besides every key found that is not
  // kept is kept now, and every key kept that was not found gets `absent` —
  // except where the key changed here after the mark. Ignored when the values
  // were forgotten after the mark.
  void applyWholeRefresh(const Mark& mark, std::vector<std::pair<Key, Value>> found, const Value& absent) {
    if (mark.forgotten != forgotten_) return;
    std::map<Key, Value> read;
    for (auto& [key, value] : found) read.insert_or_assign(std::move(key), std::move(value));
    for (auto& [key, entry] : values_) {
      if (entry.sequence > mark.sequence) continue;
      auto it = read.find(key);
      entry.value = it == read.end() ? absent : std::move(it->second);
    }
    for (auto& [key, value] : read)
      if (!values_.count(key)) values_.emplace(key, Entry{std::move(value), mark.sequence});
  }

  // Drops every value, so that each key is read again when next needed; a
  // re-read still under way changes none of them.
  void forget() {
    values_.clear();
    ++forgotten_;
  }

 private:
  struct Entry {
    Value value;
    uint64_t sequence = 0;
  };
  std::map<Key, Entry> values_;
  uint64_t sequence_ = 0;
  uint64_t forgotten_ = 0;
};
