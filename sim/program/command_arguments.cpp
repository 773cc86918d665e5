// The arguments of vexa-sim's commands: numbers, clients, ships, objects,
// chat recipients and launcher texts, read from their tokens.
#include "program/command_arguments.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "game/world.h"
#include "output/text.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {

long long parseInteger(const std::string& text, const std::string& what) {
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  // Empty text needs its own test: strtoll stops at the terminator there, as after a full match.
  // With base 0, "0x10" reads as 16 and "010" as 8.
  if (text.empty() || *end != '\0' || errno == ERANGE)
    throw ActionError(what + " must be a whole number, not " + text);
  return value;
}

int parseInt(const std::string& text, const std::string& what) {
  const long long value = parseInteger(text, what);
  if (value < INT32_MIN || value > INT32_MAX) throw ActionError(what + " lies outside 32 bits: " + text);
  return static_cast<int>(value);
}

float parseFloat(const std::string& text, const std::string& what) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw ActionError(what + " must be a number, not " + text);
  return value;
}

uint parseClient(const std::string& text) {
  const long long id = parseInteger(text, "a client");
  // The test is on the wide value; narrowed first, 4294967297 would pass as client 1.
  if (id < 1 || id > MAX_CLIENT_ID) throw ActionError("client IDs are 1 to 249, not " + text);
  return static_cast<uint>(id);
}

// A ship: a client number (his ship in space) or npc:ID.
uint parseShip(const std::string& text) {
  if (text.rfind("npc:", 0) == 0) {
    const auto id = static_cast<uint>(parseInteger(text.substr(4), "an NPC ship"));
    const ShipState* s = ship(id);
    // A ship with an owner is a player's, and is named by its client number instead.
    if (!s || s->owner) throw ActionError("there is no NPC ship " + text.substr(4));
    return id;
  }
  const uint clientID = parseClient(text);
  const ClientState& c = requirePlayer(clientID);
  // Without a ship ID the client has nothing in space to act on.
  if (!c.shipID) throw ActionError("client " + text + " is docked");
  return c.shipID;
}

// A target: none, a ship, or an object by nickname.
uint parseObject(const std::string& text) {
  if (text == "none") return 0;
  if (text.rfind("npc:", 0) == 0 || (!text.empty() && text[0] >= '0' && text[0] <= '9'))
    return parseShip(text);
  // An ID can be made from any text; only the lookup tells whether such an object exists.
  const uint id = CreateID(text.c_str());
  if (!solar(id)) throw ActionError("there is no object " + text);
  return id;
}

uint parseRecipient(const std::string& text) {
  static const struct {
    const char* name;
    uint id;
  } names[] = {{"universe", 0x10000}, {"system", 0x10001}, {"local", 0x10002}, {"group", 0x10003}};
  // The four names are tried first; anything else has to be a number, so "3" addresses client 3.
  for (const auto& n : names)
    if (text == n.name) return n.id;
  const long long id = parseInteger(text, "a recipient");
  if (id < 0 || id > UINT32_MAX) throw ActionError("a recipient is a 32-bit number");
  return static_cast<uint>(id);
}

std::string joined(const Tokens& args, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
  return text;
}

std::string launcherBytes(const std::string& token) {
  const std::wstring wide = fromUtf8(token);
  // U+FFFD marks bytes that could not be decoded. Converting it would lose them, so the token is
  // passed on unchanged.
  return wide.find(L'\xFFFD') == std::wstring::npos ? wstos(wide) : token;
}

}  // namespace sim
