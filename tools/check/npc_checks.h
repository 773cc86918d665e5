// The checks of the plugin's npc.cfg against the catalogue: unknown ships,
// loadouts, factions and fleet members, and classes outside 0 to 3.
#pragma once

#include <vector>

#include "finding.h"

namespace check {

// Reads flhook_plugins\VEXA\npc.cfg (from the EXE folder) with the game's
// INI reader; a tree without the file has nothing to check.
void checkNpcConfig(std::vector<Finding>& findings);

}  // namespace check
