#include "accounts/account_link.h"

#include <cstdint>

#include "channel/client_channel.h"
#include "channel/layout.h"
#include "common/plugin_state.h"
#include "db/account_store.h"
#include "db/db_text.h"
#include "db/store_memory.h"
#include "platform/game.h"
#include "util/console.h"

namespace {

constexpr uint32_t kLowestPin = 10000;
constexpr uint32_t kPinCount = 90000;  // 10000..99999
// The largest multiple of kPinCount that 32-bit draws reach: draws at or above
// it are drawn again, so that every PIN is equally likely.
constexpr uint64_t kUnbiasedLimit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % kPinCount;

// Draws of a registration PIN before giving up when every one was another
// account's: the chance that all collide stays tiny unless nearly every PIN
// is held.
constexpr int kPinDraws = 100;

// The key of an account's rows: its directory name as the database's text.
std::string accountNameOf(const CAccount& account) {
  return dbText(HkGetAccountDirName(&account));
}

}  // namespace

std::string makePin() {
  uint32_t draw;
  do {
    draw = os::randomDeviceValue();
  } while (draw >= kUnbiasedLimit);
  return std::to_string(kLowestPin + draw % kPinCount);
}

namespace {

// A PIN that no other account holds, so that the link service cannot link
// the wrong account; empty when the store cannot tell or no draw was free.
std::string drawFreePin(const std::string& accountName) {
  for (int draw = 0; draw < kPinDraws; ++draw) {
    std::string pin = makePin();
    const StoreRead<bool> held = pinHeldElsewhere(accountName, pin);
    if (!held) return {};
    if (!*held) return pin;
  }
  consoleError(L"Error: No free registration PIN found\n");
  return {};
}

}  // namespace

void checkAccountLink(uint clientID) {
  if (!pluginEnabled) return;
  if (const CAccount* account = Players.FindAccountFromClientID(clientID)) {
    const std::string accountName = accountNameOf(*account);
    ensureAccount(accountName);
    if (getDiscordAccount(accountName).value_or(std::string()).empty())
      PrintUserCmdText(
          clientID,
          L"This ID is not connected to an Discord Account. Please type /register to connect this ID!");
  }
  sendPayload(clientID, kPayloadVersion, launcherVersion);
}

bool registerAccount(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  const CAccount* account = Players.FindAccountFromClientID(clientID);
  if (!account) return true;
  const std::string accountName = accountNameOf(*account);
  if (!getDiscordAccount(accountName).value_or(std::string()).empty()) {
    PrintUserCmdText(clientID, L"ID is already connected to an Discord-Account!");
    return true;
  }
  const std::string pin = drawFreePin(accountName);
  if (pin.empty() || !kept(savePin(accountName, pin))) {
    PrintUserCmdText(clientID, L"Error: Cant save Pin!");
  } else {
    PrintUserCmdText(clientID, L"Use this PIN with your Launcher: " + stows(pin));
  }
  return true;
}
