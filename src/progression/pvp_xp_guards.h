// The guards on the XP of a player kill: PvpXpSameGroup and PvpXpCooldown.
// They decide only the XP; the kill still counts and a bounty is still paid.
// The cooldown table keeps only running windows: an expired one is forgotten
// at the next player kill, so it holds at most the killer-victim pairs with an
// XP kill within the last PvpXpCooldown seconds.
#pragma once

#include <string>

#include "platform/host.h"

// Whether the killer earns the XP of this player kill: not for a member of his
// own group with PvpXpSameGroup false, and not within PvpXpCooldown seconds
// of his last XP kill of the same victim. A kill that earns starts the window.
bool pvpKillEarnsXp(uint killerID, const std::string& killerFile, uint victimID,
                    const std::string& victimFile);

// The killer-victim pairs kept with a running window.
std::size_t pvpXpCooldownsKept();

// Forgets every window.
void resetPvpXpCooldowns();
