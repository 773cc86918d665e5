// Player queries shared by several features.
#pragma once

#include <string>

#include "platform/host.h"

// True for a connected client in 1..249; with `characterRequired` also only
// once the client has left the character selection with a character.
bool isPlayerInGame(uint clientID, bool characterRequired);

// The name of the character the client plays; empty while none is selected.
std::wstring activeCharacterName(uint clientID);

// The save-file name of the character the client plays, as the database's
// text (db/db_text.h): the key of every per-character row and of the mission
// state; empty when none.
std::string activeCharacterFile(uint clientID);

// The save-file name of a character by name, as the database's text; empty
// when unknown.
std::string characterFileOf(const std::wstring& charName);

// The client in game whose character has the save-file name `charfile`; 0
// when no such character is in game.
uint clientOfCharacterFile(const std::string& charfile);
