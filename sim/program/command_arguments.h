// The arguments of vexa-sim's commands read from their tokens; each reader
// throws ActionError, naming what was expected, when a token does not fit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/host.h"

namespace sim {

using Tokens = std::vector<std::string>;

// A whole number in C notation (decimal, 0x hexadecimal, 0 octal); `what` names it in the error.
long long parseInteger(const std::string& text, const std::string& what);
// A whole number that fits in 32 signed bits.
int parseInt(const std::string& text, const std::string& what);
// A decimal number as a float.
float parseFloat(const std::string& text, const std::string& what);
// A client number, 1 to MAX_CLIENT_ID.
uint parseClient(const std::string& text);
// A ship: a client number (his ship in space) or npc:ID of an existing NPC ship.
uint parseShip(const std::string& text);
// A target: "none" (0), a ship as parseShip reads it, or a solar by nickname.
uint parseObject(const std::string& text);
// A chat recipient: universe, system, local, group or a 32-bit number.
uint parseRecipient(const std::string& text);
// The tokens from index `from` on, joined with single blanks.
std::string joined(const Tokens& args, std::size_t from);
// A launcher text: the token in the server's narrow bytes (wstos), or its raw bytes when it
// is not valid UTF-8 or holds U+FFFD.
std::string launcherBytes(const std::string& token);

}  // namespace sim
