// The driver's account of buoy orders: the tax each placed buoy was charged,
// against the tax of the system where it stands and of the system the order
// named, and the buoys each character has standing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/guards.h"

class BuoyBook {
 public:
  // The taxes the driver gave the systems (a system not listed is tax-free).
  void setTax(uint systemID, int64_t tax) { taxes_[systemID] = tax; }
  int64_t tax(uint systemID) const;

  // A buoy order by the character in `ownSystem` naming `namedSystem`, whether
  // a buoy was placed and the credits taken. `inForce` are the guards of the
  // run, `judged` those the order is judged by (the sample's).
  void order(const std::string& charfile, uint ownSystem, uint namedSystem, bool placed, int64_t charged,
             const Guards& inForce, const Guards& judged);

  std::size_t placed() const { return placed_; }
  std::size_t underpaid() const { return underpaid_; }      // charged less than the tax where it stands
  std::size_t beyondLimit() const { return beyondLimit_; }  // placed past the judged BuoyLimit
  std::size_t misCharged() const { return misCharged_; }    // not charged as the rule in force says
  const std::vector<std::string>& violations() const { return violations_; }

 private:
  std::map<uint, int64_t> taxes_;
  std::map<std::string, unsigned> standing_;
  std::size_t placed_ = 0;
  std::size_t underpaid_ = 0;
  std::size_t beyondLimit_ = 0;
  std::size_t misCharged_ = 0;
  std::vector<std::string> violations_;
};
