// The first dock as a program without the plugin's route index would make
// it, the references of the first-dock benchmark: the same draws as
// onBaseEnter, but every destination draw examines the universe and the
// host's base list again, the trade draws use std::mt19937 itself, and each
// hop count runs one Dijkstra search of its own. The strawman (the route
// planner as first written) builds a string-keyed adjacency from systemLinks
// for every search; the sensible reference builds a numbered one once, each
// link once, as a plain but sensible program would.
#pragma once

#include "platform/host.h"

namespace bench {

// What onBaseEnter does, with that route planner: the character's trade and
// PvE offers at the base on its first docking there, and the announcement.
void referenceOnBaseEnter(uint baseID, uint clientID);

// The same with the adjacency built once.
void sensibleOnBaseEnter(uint baseID, uint clientID);

}  // namespace bench
