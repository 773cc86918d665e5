// The link between a game account and a Discord account, as far as the
// plugin takes part: the login check with the launcher version, and the
// registration PIN of "/register". The link itself is filled outside.
#pragma once

#include <string>

#include "platform/host.h"

// Callback 15: records the account, asks an unlinked player to register and
// sends the launcher message 86 with the protocol version. Nothing at all
// while the plugin is disabled.
void checkAccountLink(uint clientID);

// "/register": stores a new PIN that no other account holds for an unlinked
// account and shows it to the player; a linked account only hears that it is
// linked. Always handled.
bool registerAccount(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                     const wchar_t* usage);

// A registration PIN: five decimal digits, uniform over 10000..99999, drawn
// from the system's random source.
std::string makePin();
