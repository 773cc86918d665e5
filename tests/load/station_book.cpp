/*
 * Holds a list of standing solars per character, which order() extends and removed() shortens, so
 * its length is the count that the limits are compared with.
 */
#include "station_book.h"

#include <algorithm>

void StationBook::order(const std::string& charfile, uint placedSolar, bool refused, bool noticed,
                        const Guards& inForce, const Guards& judged) {
  std::vector<uint>& stations = standing_[charfile];
  const std::size_t before = stations.size();
  // A limit of 0 means none; with 3, two stations standing allow another and three do not.
  const bool mustRefuse = inForce.baseLimit != 0 && before >= inForce.baseLimit;
  if (placedSolar != 0) {
    ++placed_;
    if (judged.baseLimit != 0 && before >= judged.baseLimit) ++beyondLimit_;
    stations.push_back(placedSolar);
  }
  if (refused) ++refused_;
  // A due refusal must leave no solar and no notice; for an allowed order the notice is not looked
  // at.
  const bool asRuled = mustRefuse ? refused && placedSolar == 0 && !noticed : !refused && placedSolar != 0;
  if (asRuled) return;
  ++misjudged_;
  if (violations_.size() < 10)
    violations_.push_back(charfile + " with " + std::to_string(before) +
                          " stations standing: " + (placedSolar ? "placed one" : "placed none") +
                          (refused ? ", refused" : "") + (noticed ? ", a creation notice" : "") + ", limit " +
                          std::to_string(inForce.baseLimit));
}

void StationBook::removed(const std::string& charfile, uint solarID) {
  std::vector<uint>& stations = standing_[charfile];
  stations.erase(std::remove(stations.begin(), stations.end(), solarID), stations.end());
}
