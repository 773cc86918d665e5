// Player queries shared by several features. A player in game is looked up
// by his client (clientReference), never by the name he chose; a name someone
// typed or the database keeps is looked up as a name only (nameReference).
#pragma once

#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/host.h"
#include "util/client_reference.h"

// True for a connected client in 1..249; with `characterRequired` also only
// once the client has left the character selection with a character.
bool isPlayerInGame(uint clientID, bool characterRequired);

// The name of the character the client plays; empty while none is selected.
std::wstring activeCharacterName(uint clientID);

// The save-file name of the character the client plays, as the database's
// text (db/db_text.h): the key of every per-character row and of the mission
// state; empty when none.
std::string activeCharacterFile(uint clientID);

// The host's name for a character known by its name: the name itself, or,
// for a name the host could read as a client reference, the client reference
// of the client in game who plays a character of that name (in any letter
// case); nothing when no client does.
std::optional<std::wstring> nameReference(const std::wstring& name);

// The host's name for the character with the save-file name `charfile`,
// called `name`: the client reference of the client in game who plays it,
// else nameReference(name).
std::optional<std::wstring> characterReference(const std::string& charfile, const std::wstring& name);

// The save-file name of a character known by its name (nameReference), as the
// database's text; empty when unknown.
std::string characterFileOf(const std::wstring& charName);

// The client in game whose character has the save-file name `charfile`; 0
// when no such character is in game.
uint clientOfCharacterFile(const std::string& charfile);

// The clients in game by the save-file names of their characters, asked of
// the host once, at the first question, for a pass over many characters (a
// timer's).
class ClientsByCharacterFile {
 public:
  // The client in game whose character has the save-file name `charfile`; 0
  // when none.
  uint clientOf(const std::string& charfile);

 private:
  std::optional<std::unordered_map<std::string, uint>> clients_;
};

// The members of the client's group, the client alone when he is in none;
// empty when he plays no character.
std::list<GROUP_MEMBER> groupOf(uint clientID);
