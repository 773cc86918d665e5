// The store of star systems and their area tax (table vexa_systems). In
// write-behind mode the tax of each system asked for is kept in memory after
// its first read, changed by setSystemTax (whose write is queued) and read
// again by refreshSystemTaxes(), since the operators set taxes outside the
// plugin too.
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
// name, when missing); false on a database error (reported on the console;
// in write-behind mode true: queued, so it will be stored).
bool setSystemTax(uint32_t systemID, const std::string& name, int64_t tax);

// In write-behind mode: queues a re-read of the taxes kept in memory, which
// replaces each one unless setSystemTax changed it after it was queued.
void refreshSystemTaxes();
// Drops the taxes kept in memory; each is read again when next asked for.
void forgetSystemTaxes();
