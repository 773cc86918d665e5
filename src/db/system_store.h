// The store of star systems and their area tax (table vexa_systems).
#pragma once

#include <cstdint>
#include <string>

// Writes every system of the game with its display name (new systems get an
// empty tax, known ones keep theirs) and names each new or renamed one on the
// console. Runs once per start.
void registerSystems();

// The system's tax; 0 when it has none, on a database error, or when the
// stored text is no number (reported on the console).
int64_t getSystemTax(uint32_t systemID);

// Stores `tax` as the system's tax (its row created with `name`, the display
// name, when missing); false on a database error (reported on the console).
bool setSystemTax(uint32_t systemID, const std::string& name, int64_t tax);
