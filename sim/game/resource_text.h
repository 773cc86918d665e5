// Display texts of resource IDs, read from the game's resource libraries the
// way the game orders them, so that the transcript can show what a dialog or a
// mission message says.
#pragma once

#include <string>

#include "platform/game.h"

namespace sim {

// The text of a resource ID (upper 16 bits: the library, lower 16: the
// string), empty when there is none. The libraries are loaded on first use
// from the working directory: resources.dll, then the DLL lines of
// freelancer.ini's [Resources] section.
std::wstring resourceText(uint resourceID);
// Frees the libraries; the next lookup loads them again.
void forgetResourceLibraries();

// "ID" or "ID \"text\"", with the appended parts as "(ID, ID)".
std::string describe(const FmtStr& text);

}  // namespace sim
