// The start-up load of the game's data files into the catalogue.
#pragma once

#include <cstdint>

// Reads, in this order: select_equip.ini (commodities), universe.ini, every
// system file, initialworld.ini, faction_prop.ini with npcships.ini,
// market_commodities.ini, goods.ini, select_equip.ini again (completing the
// goods) and systems_shortest_path.ini; then fills the fixed system lists and
// builds the lookup indexes. Runs once at start-up; afterwards the catalogue
// is only read.
void loadGameData();

// Empties every container of the catalogue and gives back its memory (for
// loading another tree in tests and benchmarks).
void resetGameData();

// A number that changes each time the catalogue is loaded or emptied; an index
// built over the catalogue keeps the number it was built for.
std::uint64_t gameDataEdition();
