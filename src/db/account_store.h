// The store of game accounts, their registration PIN and their characters
// (tables mp_ids, mpid_connect, mp_chars). Texts are the database's text,
// UTF-8 (db/db_text.h). Plain SQL, the same in every connection mode; the
// Discord link the features read goes through db/store_memory.h.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "db/store_result.h"
#include "db/store_writes.h"

class StoreSession;

// Creates the account's mp_ids row unless it exists.
WriteOutcome ensureAccount(const std::string& accountName);

// The Discord account linked to the game account; empty when none. Nothing
// on a database error (reported on the console).
StoreRead<std::string> readDiscordAccount(const std::string& accountName);
// The same on an operation's session; throws on a database error.
std::string readDiscordAccountIn(const StoreSession& db, const std::string& accountName);

// Stores the account's registration PIN, replacing an earlier one.
WriteOutcome savePin(const std::string& accountName, const std::string& pin);

// Whether an account other than `accountName` holds `pin`; nothing on a
// database error (reported on the console).
StoreRead<bool> pinHeldElsewhere(const std::string& accountName, const std::string& pin);

// Rewrites the mp_chars rows of one account from its character list (names
// and file names, pairwise), keeping each character's stored type unless its
// file says "PLAYER_PVE" or "PLAYER_PVP". All or nothing: a failure leaves
// the rows as they were. Lists of unequal length change nothing and are refused.
WriteOutcome syncCharacters(const std::string& accountName, const std::vector<std::string>& charnames,
                            const std::vector<std::string>& charfiles);

// The character types a sync record decides: each character file with the
// type its file names ("PLAYER_PVE" or "PLAYER_PVP"); others keep theirs.
std::vector<std::pair<std::string, std::string>> decidedCharacterTypes(const WriteRecord& record);

// Writes each character's cash into every mp_chars row of that name.
WriteOutcome updateCharacterCredits(const std::map<std::string, int32_t>& creditsByCharname);

// Renumbers mp_chars from 1 (two statements), at once in every mode; a
// failure at any step leaves all rows in place.
WriteOutcome rebuildCharacterIndex();

// The account store's writes.
std::span<const WriteStatement> accountWrites();
