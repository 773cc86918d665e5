// The store of the writes each game server's queue has applied (table
// vexa_applied_writes): the sequence number of the last one, per server.
// It is written in the same transaction as the writes it counts, so that it
// tells exactly which writes a lost answer left applied.
#pragma once

#include <cstdint>
#include <string>

#include "db/store_result.h"

class StoreSession;

// The last sequence number the server applied; 0 when it has applied none.
// A transaction still under way that changes it is waited for. Throws on a
// database error.
uint64_t readAppliedSequenceIn(const StoreSession& db, const std::string& server);
// The same as one store operation; nothing on a database error, which is not
// reported (a database of an older schema has no such table).
StoreRead<uint64_t> readAppliedSequence(const std::string& server);

// True for the error of a database without the table (an older schema).
bool isMissingAppliedTable(int errorCode);

// Records `sequence` as the server's last applied, unless a higher one is
// recorded; inside the transaction of the writes up to it. Throws on a
// database error.
void markAppliedIn(const StoreSession& db, const std::string& server, uint64_t sequence);
