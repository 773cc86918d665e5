// The checks over the plugin's loaded catalogue: base owners, the enemies of
// each owner, the player groups and the markets.
#pragma once

#include <vector>

#include "finding.h"

namespace check {

// Bases without an owner: no dock object names them, it names no reputation,
// or (while the tree's BaseOwnerAnyCase is off) it names the base in another
// letter case.
void checkBaseOwners(std::vector<Finding>& findings);

// Owners with fewer than four hostile factions that fly fighters, and
// factions without any fighter (the player groups left out).
void checkEnemies(std::vector<Finding>& findings);

// The PLAYER_PVE and PLAYER_PVP groups of initialworld.ini.
void checkPlayerGroups(std::vector<Finding>& findings);

// Bases without a market: a note, a problem where a trade offer can lead.
void checkMarkets(std::vector<Finding>& findings);

// True when some trade offer can lead to the base: its system is among the
// first 25 of the universe that match the destination list, it has an owner
// and its nickname holds "base" in any letter case.
bool canBeTradeDestination(uint baseID);

}  // namespace check
