// The store of game accounts, their registration PIN and their characters
// (tables mp_ids, mpid_connect, mp_chars). Texts are the database's text,
// UTF-8 (db/db_text.h). In write-behind mode the writes are queued and the
// Discord link of each account asked for is kept in memory after its first
// read, read again by refreshDiscordLinks() (the link service sets it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Creates the account's mp_ids row unless it exists.
void ensureAccount(const std::string& accountName);

// The Discord account linked to the game account; empty when none (or on a
// database error).
std::string getDiscordAccount(const std::string& accountName);

// In write-behind mode: queues a re-read of the Discord links kept in memory.
void refreshDiscordLinks();
// Drops the Discord links kept in memory; each is read again when next asked for.
void forgetDiscordLinks();

// Stores the account's registration PIN, replacing an earlier one; false on
// a database error (in write-behind mode true: queued, so it will be stored).
bool savePin(const std::string& accountName, const std::string& pin);

// Who, besides one account, holds a registration PIN.
enum class PinHolder {
  none,            // no other account
  anotherAccount,  // at least one other account
  unknown,         // the store could not tell (a database error)
};

// Whether an account other than `accountName` holds `pin`.
PinHolder findPinHolder(const std::string& accountName, const std::string& pin);

// Rewrites the mp_chars rows of one account from its character list (names
// and file names, pairwise), keeping each character's stored type unless its
// file says "PLAYER_PVE" or "PLAYER_PVP". All or nothing: a failure leaves
// the rows as they were. Lists of unequal length change nothing.
void syncCharacters(const std::string& accountName, const std::vector<std::string>& charnames,
                    const std::vector<std::string>& charfiles);

// Writes each character's cash into every mp_chars row of that name.
void updateCharacterCredits(const std::map<std::string, int32_t>& creditsByCharname);

// Renumbers mp_chars from 1; a failure at any step leaves all rows in place.
void rebuildCharacterIndex();
