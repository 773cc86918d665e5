#include "frame/startup.h"

#include <cstdlib>

#include "db/write_behind.h"
#include "frame/patches.h"
#include "frame/refusals.h"
#include "gamedata/game_data.h"
#include "missions/route_planner.h"
#include "platform/host.h"

namespace {
bool started = false;  // the load-time work runs once per process
}

bool startUp(int reason) {
  srand(static_cast<unsigned>(os::now()));
  if (reason != kProcessAttach || started) return true;
  ConPrint(std::wstring(L"Starting >VEXA< Server\n"));
  started = true;
  installRefusalHandlers();

  ConPrint(std::wstring(L"Patching - "));
  applyLoadTimePatches();
  ConPrint(std::wstring(L"done\n"));

  ConPrint(std::wstring(L"Load Gamedata - "));
  loadGameData();
  // Built here once, so that the first mission board does not pay for it.
  buildRouteIndex();
  ConPrint(std::wstring(L"done\n"));
  return true;
}

void shutDown() {
  stopWriteBehindAtUnload();
}
