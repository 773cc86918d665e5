// The driver's count of the units of each active trade mission that came
// from elsewhere: what the player sold of the mission's good at its
// destination minus what he bought of it there, since the mission was
// accepted. A completion with fewer units than the amount paid for goods
// bought at the destination.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "missions/mission_state.h"

class TradeBook {
 public:
  // A sale (count > 0) or purchase (count < 0) of `goodID` at `baseID` by the
  // character with the active trade mission `mission` (empty for none), and
  // whether the plugin announced the mission's completion then.
  void trade(const std::string& charfile, const TradeMission& mission, uint baseID, uint goodID, int count,
             bool completed);
  // The character has no active trade mission (any more).
  void forget(const std::string& charfile) { brought_.erase(charfile); }
  // The units of the active missions brought in so far, by character file.
  const std::map<std::string, long long>& brought() const { return brought_; }
  // Units an earlier run on the same database saw brought in for the mission
  // the character still has.
  void carry(const std::string& charfile, long long units) { brought_[charfile] += units; }

  std::size_t completions() const { return completions_; }
  std::size_t unearned() const { return unearned_; }  // completions without the units brought in
  const std::vector<std::string>& violations() const { return violations_; }

 private:
  std::map<std::string, long long> brought_;
  std::size_t completions_ = 0;
  std::size_t unearned_ = 0;
  std::vector<std::string> violations_;
};
