// What the plugin decides where the patched game code asks it: the lines of a
// new character's file, whether a dock goes on, and the common-module check.
#pragma once

#include <cstdio>

#include "platform/game.h"

// Writes the "house = " line of every `rep` line of the group `nickname` in
// ..\data\initialworld.ini, then "SKILLTREE = " and the nickname, into the
// open file of a new character, with the server's own file print. A group
// whose first key is not `nickname`, a missing file or an unknown group
// writes nothing.
void writeNewCharacterReputation(const char* nickname, std::FILE* file);

// True when a dock goes on. A player's dock is logged on the console; one at
// a target without a base (base ID 0) is refused and the player is landed on
// Li01_07_base instead. NPC ships and a disabled plugin always dock.
bool dockDecision(CShip* ship, uint dockID, uint baseID);

// The decision of the common-module check: always allowed.
bool allowAlways(uint flags, uint word);
