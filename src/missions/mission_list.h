// The launcher's mission list (message 77).
#pragma once

#include "platform/host.h"

// Sends the trade and PvE offers of the client's current base and every open
// bounty as one message 77, or "No missions available." when there are none.
// A ";", "|", ":" or line end in a name or other value becomes "_".
void sendMissionList(uint clientID);
