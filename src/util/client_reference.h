// The host's two ways to name a character in its lookups: by the name, or as
// "id " and the decimal client ID of the player who plays it. The second is
// the one way to name a player in game that no name a player chooses can take
// over; a name that the host could read as that form is never handed to it.
#pragma once

#include <string>
#include <string_view>

// "id <client>": the host's name for the character the client plays.
std::wstring clientReference(unsigned clientID);

// True when the host could take `name` for a client reference: after any
// blanks it begins with "id" and a blank, in any ASCII letter case ("id 3",
// "ID 3", "id 03", "id 3 " and " id 3" all do). Wider than the form the host
// declares, so that no other reading of that form is left to a name.
bool readsAsClientReference(std::wstring_view name);
