// The stations each character has placed with "/base" that still stand. A
// station stands while the game server still has its solar: one the server
// destroyed or removed no longer counts. The record lives until the plugin
// goes, so a station placed before the plugin was loaded is not counted.
#pragma once

#include <string>

#include "platform/host.h"

// Stations standing for the character (by file name); forgets those the game
// server no longer has.
unsigned standingStations(const std::string& charfile);

// The character's station, the solar `solarID`, stands.
void noteStationPlaced(const std::string& charfile, uint solarID);

// Back to the state at load: no station stands.
void resetStandingStations();
