// "/enc": an ad-hoc PvE encounter for the player's group near where he is.
#pragma once

#include <string>

#include "platform/game.h"

// Starts an encounter against the enemies of the local faction (the base's
// owner when docked) at a random point of the system and routes the group there.
// While the character's EncounterCooldown runs it only says how long is left;
// a start that fails does not begin the cooldown.
void encounterCommand(uint clientID);

// Makes the encounter the client's active PvE mission, with `shipsPerWave` and
// `waves` multiplied by the size of his group; false ("Sie haben bereits eine
// aktive Mission.") when he has one already, and false ("No PVE Mission
// available.") when the faction has no enemy whose ships can be spawned.
bool startEncounter(uint clientID, const Vector& position, const Matrix& orientation, uint systemID,
                    int shipsPerWave, int waves, const std::string& faction);

// The command-table handler of "/enc".
bool encounterUserCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                          const wchar_t* usage);
