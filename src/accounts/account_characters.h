// The database's copy of each account's characters: names, file names, type
// and cash, rewritten whenever the host reports a change on the account.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"

// The characters of an account: two lists of equal length, pairwise.
struct AccountCharacters {
  std::vector<std::string> names;  // as the database's text (db/db_text.h)
  std::vector<std::string> files;  // save-file names (characterFileOf); empty when the host finds none
};

// Callbacks 45 and 61: rewrites the account's character rows and their cash.
// Runs also while the plugin is disabled.
void syncAccountCharacters(uint clientID);

// The characters of the client's account in the order the server keeps
// them, without empty names; empty lists when the client has no account.
AccountCharacters collectAccountCharacters(uint clientID);

// The cash of each named character (0 when the host cannot tell); a name
// given twice keeps the last value.
std::map<std::string, int32_t> collectCharacterCredits(const std::vector<std::string>& names);
