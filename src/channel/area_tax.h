// The launcher's area-tax requests (request byte "4"): the tax of a system,
// and the order of a navigation buoy, granted when the player's cash covers
// the tax of the named system (or, with TaxOwnSystem, of the player's own).
#pragma once

#include <string_view>

#include "platform/host.h"

// "GET:AREATAX:<system>" answers message 52 with the tax; "SET:Player_POS:
// x,y,z;<system>;" places a buoy at the point in the player's system and
// charges the tax of the named system (of the player's own with
// TaxOwnSystem), or answers message 53 (waiting for its acknowledgement) when
// his cash is below it, or "Buoy limit reached." in chat when BuoyLimit
// buoys of his character stand. Anything else, or a number that cannot be
// read, does nothing.
void handleAreaTaxRequest(uint clientID, std::string_view text);
