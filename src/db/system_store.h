// The store of star systems and their area tax (table vexa_systems).
#pragma once

#include <cstdint>

// Writes every system of the game with its display name (new systems get an
// empty tax, known ones keep theirs) and names each new or renamed one on the
// console. Runs once per start.
void registerSystems();

// The system's tax; 0 when it has none, on a database error, or when the
// stored text is no number (reported on the console).
int64_t getSystemTax(uint32_t systemID);
