// Static space objects the plugin places: a station at a player's ship
// ("/base") and an object of a given archetype and loadout at a point (the
// area-tax buoy). Each is shown at once to every player in its system.
#pragma once

#include <string>
#include <utility>

#include "platform/game.h"

// Creates a solar with the server's creation branch patched only for the
// duration of the call, then sends the solar's creation notice to every player
// in the solar's system. Returns the creation call's result and the solar's ID.
std::pair<int, uint> createSolarForAll(const pub::SpaceObj::SolarInfo& record);

// What became of a request to place a solar at a point.
enum class SolarPlacement { Placed, InvalidParameters, NotInSpace };

// Places a solar of `archetype` with `loadout` at `position` in the client's
// system when his ship is in space; a refusal writes its console line.
SolarPlacement placeSolarAt(uint clientID, const Vector& position, const std::string& archetype,
                            const std::string& loadout);

// placeSolarAt, false only for an empty archetype or loadout (a docked or
// unknown player gets the console line and true).
bool spawnSolarAt(uint clientID, const Vector& position, const std::string& archetype,
                  const std::string& loadout);

// "/base": places a station at the client's ship with its orientation; with
// BaseLimit, "Base limit reached." and nothing placed when that many stations
// of his character stand.
bool baseCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                 const wchar_t* usage);
