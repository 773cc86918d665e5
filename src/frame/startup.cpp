#include "frame/startup.h"

#include <cstdlib>

#include "db/write_behind.h"
#include "frame/patches.h"
#include "frame/refusals.h"
#include "frame/settings.h"
#include "gamedata/game_data.h"
#include "missions/route_planner.h"
#include "platform/host.h"
#include "trade/trade_log.h"
#include "util/console.h"

namespace {
bool started = false;   // the load-time work runs once per process
int64_t startedAt = 0;  // the monotonic clock then
}  // namespace

int64_t nanosSinceStartUp() {
  return os::monotonicNanos() - startedAt;
}

bool startUp(int reason) {
  srand(static_cast<unsigned>(os::now()));
  if (reason != kProcessAttach || started) return true;
  startLog(kLogPath);
  startedAt = os::monotonicNanos();
  consoleInfo(std::wstring(L"Starting >VEXA< Server\n"));
  started = true;
  installRefusalHandlers();

  consoleInfo(std::wstring(L"Patching - "));
  applyLoadTimePatches();
  consoleInfo(std::wstring(L"done\n"));

  consoleInfo(std::wstring(L"Load Gamedata - "));
  loadGameData();
  // Built here once, so that the first mission board does not pay for it.
  buildRouteIndex();
  consoleInfo(std::wstring(L"done\n"));
  return true;
}

void shutDown() {
  stopWriteBehindAtUnload();
#ifdef _WIN32
  // As the write-behind worker: no thread can end under the loader lock.
  letGoOfTradeLog();
  letGoOfLog();
#else
  stopTradeLog();
  stopLog();
#endif
}
