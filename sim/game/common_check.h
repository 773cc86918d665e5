// The check of common.dll at offset 0x576CB as the simulated game runs it:
// the game's own test while the bytes there are the original ones, or the
// entry that a jump patched there leads to.
#pragma once

#include "platform/host.h"

namespace sim {

// True where the game goes on at 0x576D3, false where it goes on at 0x576FC.
// The original code takes 0x576FC when the flag word has bit 0x10000000 set.
bool commonFlagCheck(uint flags, uint word);

}  // namespace sim
