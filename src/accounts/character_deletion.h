// Characters deleted at the character selection. The host raises the
// deletion twice: before the game server's own handling (callback 64), which
// removes the character from the account and deletes its file, and after it
// (65), whatever that handling did. A new character given the same name gets
// the same file, so the rows and the memory that the plugin keys by that file
// go once the server has deleted it: a character of the client's own account
// before, gone from the account after. A deletion the server refused, or a
// request naming a file of another account, changes nothing.
#pragma once

#include "platform/host.h"

// Callback 64: notes the character if it is one of the client's account.
void noteCharacterDeletion(const CHARACTER_ID& character, uint clientID);

// Callback 65: when the noted character is no longer on the account, removes
// its rows (db/character_deletion_store.h) and its missions from memory.
void completeCharacterDeletion(const CHARACTER_ID& character, uint clientID);

// Callback 147: a client that leaves has no deletion under way.
void forgetCharacterDeletion(uint clientID);

// Back to the state at load: no deletion under way.
void resetCharacterDeletions();
