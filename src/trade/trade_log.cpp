#include "trade/trade_log.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "common/plugin_state.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "platform/game.h"
#include "platform/os.h"
#include "util/console.h"
#include "util/local_time.h"
#include "util/text_format.h"

namespace {

constexpr const char* kLogFolder = ".\\flhook_plugins\\VEXA";
constexpr const char* kLogFile = ".\\flhook_plugins\\VEXA\\trade_log.txt";

// The server's platform ends text lines with CR LF; the file is written in
// binary mode with that line end, so it is the same on every platform.
constexpr const char* kLineEnd = "\r\n";

}  // namespace

uint32_t unitPrice(int price, float multiplier) {
  const float value = static_cast<float>(price) * multiplier;
  return static_cast<uint32_t>(static_cast<int64_t>(std::floor(value)));
}

void logTrade(uint clientID, uint goodID, int count, const std::string& action) {
  pluginReturnCode = DEFAULT_RETURNCODE;
  uint baseID = 0;
  pub::Player::GetBase(clientID, baseID);
  const std::string time = localTimeText(os::now(), "%d-%m-%Y %H:%M:%S");

  CreateDirectoryA(kLogFolder, nullptr);
  std::FILE* file = os::openFile(kLogFile, "ab");
  if (!file) {
    consoleError(L"Error: Could not open tradelog\n");
    return;
  }
  auto base = baseById.find(baseID);
  auto commodity = commodityById.find(goodID);
  BaseMarket market;
  // fprintf reports a failure as a negative count; a full disk often shows
  // only when the buffer is flushed or the file closed.
  bool written = true;
  if (base == baseById.end() || commodity == commodityById.end()) {
    consoleWarning(
        formatText(L"Error: Unknown base or goods. IDS Logged. ({})\n", HkGetBaseNickByID(baseID)));
    written = std::fprintf(file, "Unknown Base or Commodity;ID:%u or %u;%d;%s%s", baseID, goodID, count,
                           time.c_str(), kLineEnd) >= 0;
  } else if (!findMarketForBase(base->second, market)) {
    consoleWarning(
        formatText(L"Error: No market information found for the base. ({})\n", HkGetBaseNickByID(baseID)));
  } else {
    const std::string& nickname = commodity->second.nickname;
    const MarketGoodEntry* entry = nullptr;
    for (const MarketGoodEntry& candidate : market.goods) {
      if (candidate.nickname == nickname) {
        entry = &candidate;
        break;
      }
    }
    auto good = entry ? goodByNickname.find(entry->nickname) : goodByNickname.end();
    if (!entry) {
      consoleWarning(formatText(L"Error: No price information found for the good. ({} {})\n",
                                stows(market.base), stows(nickname)));
    } else if (good == goodByNickname.end()) {
      consoleWarning(
          formatText(L"Error: Good base price information not found. ({})\n", stows(entry->nickname)));
    } else {
      // 64 bits: a large trade must not wrap around.
      const int64_t total =
          static_cast<int64_t>(count) * unitPrice(good->second.price, entry->priceMultiplier);
      written = std::fprintf(file, "%s;%s;%s;%d;%lld;%s%s", action.c_str(), base->second.nickname.c_str(),
                             entry->nickname.c_str(), count, static_cast<long long>(total), time.c_str(),
                             kLineEnd) >= 0;
    }
  }
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) consoleError(L"Error: Could not write tradelog\n");
}
