/*
 * Checks each placed buoy against two sets of guards: the judged ones count buoys past the limit,
 * those in force decide the tax due. Orders that placed nothing leave the books alone.
 */
#include "buoy_book.h"

int64_t BuoyBook::tax(uint systemID) const {
  const auto it = taxes_.find(systemID);
  return it == taxes_.end() ? 0 : it->second;
}

void BuoyBook::order(const std::string& charfile, uint ownSystem, uint namedSystem, bool placed,
                     int64_t charged, const Guards& inForce, const Guards& judged) {
  if (!placed) return;
  ++placed_;
  unsigned& standing = standing_[charfile];
  // Tested before the increment: with a limit of 3, the fourth buoy finds 3 standing and counts.
  if (judged.buoyLimit != 0 && standing >= judged.buoyLimit) ++beyondLimit_;
  ++standing;
  const int64_t own = tax(ownSystem);
  if (charged < own) ++underpaid_;
  const int64_t due = inForce.taxOwnSystem ? own : tax(namedSystem);
  if (charged != due || (inForce.buoyLimit != 0 && standing > inForce.buoyLimit)) {
    ++misCharged_;
    if (violations_.size() < 10)
      violations_.push_back(charfile + " placed buoy " + std::to_string(standing) + " in system " +
                            std::to_string(ownSystem) + " for " + std::to_string(charged) + ", due " +
                            std::to_string(due));
  }
}
