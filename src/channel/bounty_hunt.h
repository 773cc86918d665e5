// The launcher's bounty requests: does my target carry a bounty, and put one on it.
#pragma once

#include <string_view>

#include "platform/host.h"

// Request "6": "NEWTARGET" answers message 54 with the target's bounty state;
// "SETBOUNTY:<amount>" pays the amount from the requester's cash onto the
// bounty of his target. Anything else does nothing.
void handleBountyRequest(uint clientID, std::string_view text);

struct WriteRecord;

// Answers a queued bounty order that the database refused: its orderer gets
// the credits back, as when the order is refused at once.
void refundRefusedBountyOrder(const WriteRecord& record);
