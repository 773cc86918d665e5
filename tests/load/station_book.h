// The driver's account of the stations "/base" placed: the ones standing for
// each character, against the BaseLimit in force and the one judged by.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "common/guards.h"
#include "platform/host.h"

class StationBook {
 public:
  // A /base in space by the character: the solar placed (0 for none), whether
  // the reply was "Base limit reached." and whether any player was sent a
  // creation notice. `inForce` are the guards of the run, `judged` those the
  // order is judged by (the sample's).
  void order(const std::string& charfile, uint placedSolar, bool refused, bool noticed, const Guards& inForce,
             const Guards& judged);
  // The station vanished from the server.
  void removed(const std::string& charfile, uint solarID);

  // The character's stations standing, oldest first.
  const std::vector<uint>& standing(const std::string& charfile) { return standing_[charfile]; }
  std::size_t placed() const { return placed_; }
  std::size_t refused() const { return refused_; }
  std::size_t beyondLimit() const { return beyondLimit_; }  // placed past the judged BaseLimit
  std::size_t misjudged() const { return misjudged_; }      // not placed or refused as the rule in force says
  const std::vector<std::string>& violations() const { return violations_; }

 private:
  std::map<std::string, std::vector<uint>> standing_;
  std::size_t placed_ = 0;
  std::size_t refused_ = 0;
  std::size_t beyondLimit_ = 0;
  std::size_t misjudged_ = 0;
  std::vector<std::string> violations_;
};
