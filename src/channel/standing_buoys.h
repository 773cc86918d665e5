// The buoys each character has had placed by buoy orders. A placed buoy is a
// solar of the game server that neither the game nor the plugin removes: it
// stands until the server stops, as this record lives until the plugin goes.
#pragma once

#include <string>

// Buoys standing for the character (by file name).
unsigned standingBuoys(const std::string& charfile);

// One more buoy stands for the character.
void noteBuoyPlaced(const std::string& charfile);

// Back to the state at load: no buoy stands.
void resetStandingBuoys();
