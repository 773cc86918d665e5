/*
 * Holds one table of waits, keyed by character file. Checking and starting both prune it with the
 * current guard value first, so a changed setting also applies to waits already running.
 */
#include "missions/encounter_cooldown.h"

#include "common/cooldowns.h"
#include "common/guards.h"

namespace {

Cooldowns<std::string> waits;

}  // namespace

unsigned encounterSecondsLeft(const std::string& charfile) {
  const mstime now = timeInMS();
  waits.prune(guards.encounterCooldown, now);
  return wholeSecondsLeft(waits.left(charfile, guards.encounterCooldown, now));
}

void noteEncounterStarted(const std::string& charfile) {
  const mstime now = timeInMS();
  waits.prune(guards.encounterCooldown, now);
  if (guards.encounterCooldown != 0) waits.start(charfile, now);
}

std::size_t encounterCooldownsKept() {
  return waits.size();
}

void resetEncounterCooldowns() {
  waits.clear();
}
