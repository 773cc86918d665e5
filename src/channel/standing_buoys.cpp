/*
 * Counts placed buoys per character file in one map; no count goes down except by the full reset.
 */
#include "channel/standing_buoys.h"

#include <unordered_map>

namespace {

std::unordered_map<std::string, unsigned> buoysByCharacter;

}  // namespace

unsigned standingBuoys(const std::string& charfile) {
  // A lookup with find adds no entry.
  const auto it = buoysByCharacter.find(charfile);
  return it == buoysByCharacter.end() ? 0 : it->second;
}

void noteBuoyPlaced(const std::string& charfile) {
  ++buoysByCharacter[charfile];
}

void resetStandingBuoys() {
  buoysByCharacter.clear();
}
