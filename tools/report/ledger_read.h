// Reading the ledger of a period and the characters' names from the
// database, with SELECT alone (on vexa_ledger and mp_chars).
#pragma once

#include <cppconn/connection.h>

#include <string>
#include <vector>

#include "flags.h"
#include "ledger_rows.h"

namespace report {

// The ledger rows of the period, in the order of time (then of writing).
std::vector<LedgerRow> readLedger(sql::Connection& db, const Period& period);

// Every character's name and file as mp_chars has them.
NameFiles readNames(sql::Connection& db);

}  // namespace report
