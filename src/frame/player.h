// Player queries shared by several features.
#pragma once

#include "platform/host.h"

// True for a connected client in 1..249; with `characterRequired` also only
// once the client has left the character selection with a character.
bool isPlayerInGame(uint clientID, bool characterRequired);
