// The check of the display texts the plugin shows: resource libraries that
// cannot be loaded, and the texts of bases, systems, factions, traded goods
// and npc.cfg's pilot names that no library holds.
#pragma once

#include <vector>

#include "finding.h"

namespace check {

// resources.dll and each DLL line of freelancer.ini's [Resources] that cannot
// be loaded is one finding that counts the texts of it and of the libraries
// after it (which the plugin then looks up in the wrong library); so is each
// library index that texts use and [Resources] does not list. Each other text
// in no library is one finding of its own. A system's ids_info is not looked
// at: the plugin never shows it.
void checkResourceStrings(std::vector<Finding>& findings);

}  // namespace check
