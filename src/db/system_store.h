// The store of star systems and their area tax (table vexa_systems). Plain
// SQL, the same in every connection mode; the tax the features read goes
// through db/store_memory.h.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "db/store_result.h"
#include "db/store_writes.h"

class StoreSession;

// Writes every system of the game with its display name (new systems get an
// empty tax, known ones keep theirs) and names each new or renamed one on the
// console. Runs once per start, at once in every mode: one read of the rows,
// then one upsert of the systems it found new or renamed.
WriteOutcome registerSystems();

// The system's stored tax text; empty when it has no row or no tax. Nothing
// on a database error (reported on the console).
StoreRead<std::string> readSystemTaxText(uint32_t systemID);
// The same on an operation's session; throws on a database error.
std::string readSystemTaxTextIn(const StoreSession& db, uint32_t systemID);
// The stored tax text of every system with a row, in one query on an
// operation's session; throws on a database error.
std::map<uint32_t, std::string> readEveryTaxTextIn(const StoreSession& db);

// The tax a stored text gives: 0 for an empty one and for one that is no
// number (reported on the console: "Error converting tax to long long: ...").
int64_t taxOfText(const std::string& text);

// Stores `tax` as the system's tax (its row created with `name`, the display
// name, when missing).
WriteOutcome setSystemTax(uint32_t systemID, const std::string& name, int64_t tax);

// The text setSystemTax stores for `tax`, and the system and text of its record.
std::string taxText(int64_t tax);
uint32_t taxRecordSystem(const WriteRecord& record);
const std::string& taxRecordText(const WriteRecord& record);

// The system store's writes.
std::span<const WriteStatement> systemWrites();
