// The receiving end of the launcher channel: tells launcher traffic from
// player chat and carries out the launcher's requests.
#pragma once

#include <cstddef>

#include "platform/host.h"

// Handles one chat message a client submitted; true when it is launcher
// traffic and so consumed (never delivered to anyone).
bool handleLauncherMessage(uint senderID, uint recipientID, std::size_t size, const void* data);

// The player whose ship the client's ship has targeted; 0 when none.
uint targetedPlayer(uint clientID);
