/*
 * A player kill passes the group test first and then a table of running cooldowns, which lives in
 * this process and is not stored.
 */
#include "progression/pvp_xp_guards.h"

#include <list>
#include <utility>

#include "common/cooldowns.h"
#include "common/guards.h"
#include "common/player.h"

namespace {

// Killer's and victim's character file names.
Cooldowns<std::pair<std::string, std::string>> windows;

bool sameGroup(uint killerID, uint victimID) {
  for (const GROUP_MEMBER& member : groupOf(killerID))
    if (member.iClientID == victimID) return true;
  return false;
}

}  // namespace

bool pvpKillEarnsXp(uint killerID, const std::string& killerFile, uint victimID,
                    const std::string& victimFile) {
  // Tested before the table, so a kill within the group starts no window.
  if (!guards.pvpXpSameGroup && sameGroup(killerID, victimID)) return false;
  const mstime now = timeInMS();
  windows.prune(guards.pvpXpCooldown, now);
  if (guards.pvpXpCooldown == 0) return true;
  // The order matters: A killing B does not block XP for B killing A.
  const auto pair = std::make_pair(killerFile, victimFile);
  // A refused kill does not extend the window. With 60 seconds, after a kill at 0 one at 50 is
  // refused and one at 70 earns again.
  if (windows.left(pair, guards.pvpXpCooldown, now) != 0) return false;
  windows.start(pair, now);
  return true;
}

std::size_t pvpXpCooldownsKept() {
  return windows.size();
}

void resetPvpXpCooldowns() {
  windows.clear();
}
