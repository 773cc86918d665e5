// The driver's watch over every cash change the plugin makes (the host's
// HkAddCash, the [cash] events): none wraps the cash or leaves it outside
// 0..2,147,483,647, and every credit paid is announced to its receiver at
// the same moment as a mission reward, an NPC kill bonus or a bounty (less
// what the credit limit kept back, as told), or gives back what a bounty
// order of the same moment took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "output/transcript.h"

class MoneyBook {
 public:
  // The events of one action or one stretch of time; `nameOf` is the
  // character (UTF-8) a client plays.
  void settle(const std::vector<sim::Event>& events, const std::function<std::string(unsigned)>& nameOf);

  std::size_t changes() const { return changes_; }
  std::size_t outOfRange() const { return outOfRange_; }  // wrapped, past the limit or below 0
  int64_t paid() const { return paid_; }
  std::size_t unexplained() const { return unexplained_; }  // receivers whose payments did not match
  int64_t keptBack() const { return keptBack_; }            // credits the limit kept back, as told
  const std::vector<std::string>& violations() const { return violations_; }
  // Every receiver's credits gained (paid less taken), by character name (UTF-8).
  const std::map<std::string, int64_t>& netByName() const { return net_; }
  // Credits an earlier run on the same database saw the receiver gain.
  void carry(const std::string& name, int64_t net) { net_[name] += net; }

 private:
  void violation(const std::string& what);

  std::size_t changes_ = 0;
  std::size_t outOfRange_ = 0;
  int64_t paid_ = 0;
  std::size_t unexplained_ = 0;
  int64_t keptBack_ = 0;
  std::vector<std::string> violations_;
  std::map<std::string, int64_t> net_;
};

// The parts of a [cash] event "Name +500 = 2500"; false for another text.
bool readCashEvent(const std::string& text, std::string& name, int64_t& amount, int64_t& cash);
