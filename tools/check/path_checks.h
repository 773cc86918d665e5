// The checks of the shortest-path file: systems it does not connect, a file
// that gives no links at all, and (as notes, since the plugin uses every link
// both ways) pairs it lists in one direction only.
#pragma once

#include <vector>

#include "finding.h"

namespace check {

// Reads ../data/UNIVERSE/systems_shortest_path.ini again as text (from the
// EXE folder) for the pairs, and takes the links from the catalogue.
void checkPaths(std::vector<Finding>& findings);

}  // namespace check
