#include "trade/trade_log.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "common/plugin_state.h"
#include "gamedata/goods.h"
#include "gamedata/universe.h"
#include "platform/game.h"
#include "platform/os.h"
#include "util/console.h"
#include "util/local_time.h"
#include "util/log_writer.h"
#include "util/text_format.h"

namespace {

constexpr const char* kLogFolder = ".\\flhook_plugins\\VEXA";
constexpr const char* kLogFile = ".\\flhook_plugins\\VEXA\\trade_log.txt";

// The server's platform ends text lines with CR LF; the file is written as
// bytes with that line end, so it is the same on every platform.
constexpr std::string_view kLineEnd = "\r\n";

// The thread that appends the lines, started by the first trade, and for
// each line it could not write why, until the server thread reports it.
struct TradeLog {
  TradeLog() = default;
  TradeLog(const TradeLog&) = delete;
  TradeLog& operator=(const TradeLog&) = delete;

  std::mutex mutex;                  // guards `faults`
  std::vector<LogFileFault> faults;  // one per line not written, in order
  std::unique_ptr<LogWriter> writer;
};

TradeLog& tradeLog() {
#ifdef _WIN32
  // Never destroyed, as the console's log: at the process's end the system
  // has already ended the writer's thread wherever it was.
  static TradeLog& log = *new TradeLog;
#else
  static TradeLog log;
#endif
  return log;
}

LogWriter& tradeLogWriter() {
  TradeLog& log = tradeLog();
  if (!log.writer) {
    log.writer = std::make_unique<LogWriter>(std::make_unique<LogFile>(kLogFile, kLogFolder),
                                             [&log](LogFileFault fault, std::size_t lines) {
                                               const std::lock_guard lock(log.mutex);
                                               log.faults.insert(log.faults.end(), lines, fault);
                                             });
  }
  return *log.writer;
}

std::string lineOf(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (std::string_view field : fields) {
    if (!line.empty()) line += ';';
    line += field;
  }
  line += kLineEnd;
  return line;
}

}  // namespace

uint32_t unitPrice(int price, float multiplier) {
  const float value = static_cast<float>(price) * multiplier;
  return static_cast<uint32_t>(static_cast<int64_t>(std::floor(value)));
}

void logTrade(uint clientID, uint goodID, int count, const std::string& action) {
  pluginReturnCode = DEFAULT_RETURNCODE;
  reportTradeLogFaults();
  uint baseID = 0;
  pub::Player::GetBase(clientID, baseID);
  const std::string time = localTimeText(os::now(), "%d-%m-%Y %H:%M:%S");

  auto base = baseById.find(baseID);
  auto commodity = commodityById.find(goodID);
  BaseMarket market;
  if (base == baseById.end() || commodity == commodityById.end()) {
    consoleWarning(
        formatText(L"Error: Unknown base or goods. IDS Logged. ({})\n", HkGetBaseNickByID(baseID)));
    tradeLogWriter().add(
        lineOf({"Unknown Base or Commodity", "ID:" + std::to_string(baseID) + " or " + std::to_string(goodID),
                std::to_string(count), time}));
    return;
  }
  if (!findMarketForBase(base->second, market)) {
    consoleWarning(
        formatText(L"Error: No market information found for the base. ({})\n", HkGetBaseNickByID(baseID)));
    return;
  }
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
    const int64_t total = static_cast<int64_t>(count) * unitPrice(good->second.price, entry->priceMultiplier);
    tradeLogWriter().add(lineOf({action, base->second.nickname, entry->nickname, std::to_string(count),
                                 std::to_string(total), time}));
  }
}

void reportTradeLogFaults() {
  TradeLog& log = tradeLog();
  std::vector<LogFileFault> faults;
  {
    const std::lock_guard lock(log.mutex);
    if (log.faults.empty()) return;
    faults.swap(log.faults);
  }
  for (LogFileFault fault : faults) {
    consoleError(fault == LogFileFault::notOpened ? L"Error: Could not open tradelog\n"
                                                  : L"Error: Could not write tradelog\n");
  }
}

void flushTradeLog() {
  if (TradeLog& log = tradeLog(); log.writer) log.writer->flush();
  reportTradeLogFaults();
}

void stopTradeLog() {
  if (TradeLog& log = tradeLog(); log.writer) {
    log.writer->stop();
    log.writer.reset();
  }
  reportTradeLogFaults();
}

void letGoOfTradeLog() {
  TradeLog& log = tradeLog();
  if (!log.writer) return;
  log.writer->letGo();
  (void)log.writer.release();  // its thread may still hold the writer's state
}
