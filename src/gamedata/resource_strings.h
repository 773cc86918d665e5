// The game's display texts: resource string IDs looked up in the game's
// resource libraries. An ID's upper 16 bits pick the library (0 is
// resources.dll, 1 and up the DLL lines of freelancer.ini's [Resources]), its
// lower 16 bits the string.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

// The loaded libraries, by index; a library that failed to load takes none.
extern std::vector<HMODULE> resourceDlls;

// Frees the libraries loaded before and loads resources.dll and every library
// that freelancer.ini lists, in order, as data files.
void loadResourceDlls();

// Frees the loaded libraries: back to the state at load, where none is loaded.
void resetResourceDlls();

// The text of a resource ID (at most 1023 characters); empty when it does not exist.
std::wstring resourceString(uint resourceID);
