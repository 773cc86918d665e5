// The active missions kept in the database, so that they survive a restart
// of the server: every change of a character's active trade or PvE mission is
// written through here, and a character's stored missions are read back once
// in the plugin's life, the first time it is looked at.
#pragma once

#include <string>

#include "missions/mission_state.h"

// The character's missions in memory; the first time in the plugin's life,
// its stored missions fill those of its active missions that memory has not.
// Null when it has no mission state at all. A stored mission that cannot
// come back is dropped: the console names it and the character `charname`
// (empty when not known), and the holder is told why, at once when he is in
// game, else at his next character selection (tellDroppedMissions).
CharacterMissions* missionsWithStored(const std::string& charfile, const std::wstring& charname);

// True once the character's stored missions were read in this life of the
// plugin (memory holds all of his missions).
bool storedMissionsRead(const std::string& charfile);

// Tells the player of the client, at his character selection, of the stored
// missions of his character dropped while he was not in game.
void tellDroppedMissions(uint clientID);

// Writes the character's active trade mission as it is now (an empty record
// forgets it); a database error is reported and memory goes on as it is.
void keepTradeMission(const std::string& charfile, const TradeMission& mission);
// The same for the active PvE mission or encounter.
void keepPveMission(const std::string& charfile, const PveMission& mission);
// The active missions that a clearing ended; an empty record for none.
struct ClearedMissions {
  TradeMission trade;
  PveMission pve;
};

// Ends both active missions of the character `charname`, in memory and in
// the store, and gives what they were.
ClearedMissions clearStoredMissions(const std::string& charfile, const std::wstring& charname);

// Forgets the missions of a deleted character, offers and accepted ones; his
// stored missions go with his other rows, so nothing is read back for his
// file in this life of the plugin.
void forgetCharacterMissions(const std::string& charfile);

// Back to the state at load: no character's stored missions read yet.
void resetStoredMissions();
