// The launcher messages that carry names, read as a launcher reads them:
// message 77 (items closed by "|", fields "key:value" joined by ";") and
// message 119 (entries "x,y,z;system;label;"). Every item must have the
// fields of its kind, every name must stand whole in its one field (as the
// name of a character, its separators replaced by "_"), and no player's
// points in 119 may exceed the waypoint capacity.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "output/transcript.h"

class LauncherItems {
 public:
  // The characters whose names may appear; `forged` are those holding separators.
  void addName(const std::string& name, bool forged);
  // Reads every message 77 and 119 among the events.
  void read(const std::vector<sim::Event>& events, std::size_t capacity);

  std::size_t messages() const { return messages_; }
  std::size_t broken() const { return broken_; }          // messages that did not read as whole items
  std::size_t withForged() const { return withForged_; }  // messages that named a forged character
  std::size_t brokenWithForged() const { return brokenWithForged_; }
  std::size_t overCapacity() const { return overCapacity_; }
  const std::vector<std::string>& violations() const { return violations_; }

 private:
  // The problem of one message, empty when it reads whole; `forged` tells
  // whether it named a forged character.
  std::string readMissionList(const std::string& text, bool& forged) const;
  std::string readWaypoints(const std::string& text, std::size_t capacity, bool& forged) const;

  std::set<std::string> names77_, names119_, forged77_, forged119_;
  std::vector<std::string> forgedRaw_;
  std::map<unsigned, std::string> lastWaypoints_;  // per client: the last message 119 read
  std::size_t messages_ = 0;
  std::size_t broken_ = 0;
  std::size_t withForged_ = 0;
  std::size_t brokenWithForged_ = 0;
  std::size_t overCapacity_ = 0;
  std::vector<std::string> violations_;
};
