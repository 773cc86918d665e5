// The active missions kept in the database, so that they survive a restart
// of the server.
#pragma once

#include <string>

#include "missions/mission_state.h"

// The character's missions in memory; a character without an active mission
// in memory gets its stored ones back first. Null when it has none at all.
CharacterMissions* missionsWithStored(const std::string& charfile);
