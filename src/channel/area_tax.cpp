#include "channel/area_tax.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "channel/client_channel.h"
#include "channel/launcher_numbers.h"
#include "channel/layout.h"
#include "channel/standing_buoys.h"
#include "common/guards.h"
#include "common/ledger.h"
#include "common/player.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "gamedata/universe.h"
#include "npc/solars.h"

namespace {

constexpr std::string_view kBuoyArchetype = "nav_buoy";
constexpr std::string_view kBuoyLoadout = "trade_lane_buoy_light";
constexpr std::string_view kTaxReply = "SET:AREATAX:";
constexpr std::string_view kInsufficientCredits = "SET:AREATAXERR:INSUFFICIENTCREDITS";

// The text before the first ":" and the text after it (empty without one).
std::pair<std::string_view, std::string_view> splitAtColon(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return {text, {}};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

// An unsigned decimal as the standard conversion reads it: leading white
// space, an optional sign, digits up to the first other character. Nothing
// without digits or beyond 64 bits.
std::optional<uint64_t> readUnsigned(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(copy.c_str(), &end, 10);
  if (end == copy.c_str() || errno == ERANGE) return std::nullopt;
  return value;
}

// "x,y,z;<system>;...": the point and the system, or nothing when any of the
// four numbers cannot be read.
std::optional<std::pair<Vector, uint>> readPositionOrder(std::string_view argument) {
  const std::size_t firstSemicolon = argument.find(';');
  if (firstSemicolon == std::string_view::npos) return std::nullopt;
  const std::string_view position = argument.substr(0, firstSemicolon);
  std::string_view systemPart = argument.substr(firstSemicolon + 1);
  systemPart = systemPart.substr(0, systemPart.find(';'));

  const std::size_t comma1 = position.find(',');
  if (comma1 == std::string_view::npos) return std::nullopt;
  const std::size_t comma2 = position.find(',', comma1 + 1);
  if (comma2 == std::string_view::npos) return std::nullopt;
  const auto x = readLauncherCoordinate(position.substr(0, comma1));
  const auto y = readLauncherCoordinate(position.substr(comma1 + 1, comma2 - comma1 - 1));
  const auto z = readLauncherCoordinate(position.substr(comma2 + 1));
  const auto system = readUnsigned(systemPart);
  if (!x || !y || !z || !system || *system > UINT32_MAX) return std::nullopt;
  return std::pair{Vector{*x, *y, *z}, static_cast<uint>(*system)};
}

// The system's nickname for the ledger, its ID when the catalogue lacks it.
std::string systemNickname(uint systemID) {
  const auto found = systemById.find(systemID);
  return found != systemById.end() ? found->second.nickname : std::to_string(systemID);
}

void answerTax(uint clientID, std::string_view argument) {
  if (argument.empty()) return;
  const auto number = readUnsigned(argument);
  if (!number) return;
  const int64_t tax = getSystemTax(static_cast<uint32_t>(*number)).value_or(0);
  sendPayload(clientID, kPayloadAreaTax, std::string(kTaxReply) + std::to_string(tax));
}

// The system whose tax a buoy order pays: the one the order names, or with
// TaxOwnSystem the player's own, where the buoy is placed (the named one when
// the host does not know the player, whose order is then refused anyway).
uint taxedSystem(uint clientID, uint namedSystem) {
  if (!guards.taxOwnSystem) return namedSystem;
  HKPLAYERINFO info;
  if (HkGetPlayerInfo(clientReference(clientID), info, false) != HKE_OK) return namedSystem;
  return info.iSystem;
}

// The buoy costs the tax of its system: refused below it, charged once the
// buoy stands (a zero or negative tax costs nothing). With BuoyLimit a
// character whose buoys reach it is refused before the tax is looked at.
void orderBuoy(uint clientID, std::string_view argument) {
  const std::wstring charName = activeCharacterName(clientID);
  if (charName.empty()) return;
  const auto order = readPositionOrder(argument);
  if (!order) return;
  const std::string charfile = activeCharacterFile(clientID);
  if (guards.buoyLimit != 0 && standingBuoys(charfile) >= guards.buoyLimit) {
    PrintUserCmdText(clientID, L"Buoy limit reached.");
    return;
  }
  const uint system = taxedSystem(clientID, order->second);
  const int64_t tax = getSystemTax(system).value_or(0);
  int cash = 0;
  if (HkGetCash(clientReference(clientID), cash) != HKE_OK) cash = 0;
  if (tax > cash) {
    sendPayload(clientID, kPayloadAreaTaxError, kInsufficientCredits);
    registerPendingMessage(clientID, kPayloadAreaTaxError);
    return;
  }
  const SolarPlacement placed =
      placeSolarAt(clientID, order->first, std::string(kBuoyArchetype), std::string(kBuoyLoadout));
  if (placed != SolarPlacement::Placed) return;
  noteBuoyPlaced(charfile);
  // tax <= cash here, so the charge fits a cash change.
  if (tax > 0 && HkAddCash(clientReference(clientID), -static_cast<int>(tax)) == HKE_OK)
    recordLedger(charfile, charName, LedgerKind::AreaTax, -tax, 0, "buoy in " + systemNickname(system));
}

}  // namespace

void handleAreaTaxRequest(uint clientID, std::string_view text) {
  const auto [verb, rest] = splitAtColon(text);
  const auto [subject, argument] = splitAtColon(rest);
  if (verb == "GET" && subject == "AREATAX") {
    answerTax(clientID, argument);
  } else if (verb == "SET" && subject == "Player_POS") {
    orderBuoy(clientID, argument);
  }
}
