// The first dock with the route planner exactly as first written, the
// reference of the first-dock benchmark: the same draws as onBaseEnter, but
// every hop count builds a string-keyed adjacency from systemLinks and runs one
// Dijkstra search of its own, every destination draw examines the universe and
// the host's base list again, and the trade draws use std::mt19937 itself.
#pragma once

#include "platform/host.h"

namespace bench {

// What onBaseEnter does, with that route planner: the character's trade and
// PvE offers at the base on its first docking there, and the announcement.
void referenceOnBaseEnter(uint baseID, uint clientID);

}  // namespace bench
