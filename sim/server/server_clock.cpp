// Simulated time: the server ticks every 100 ms (0), and at each tick it
// disconnects the clients whose delayed-disconnect time has come.
#include <string>

#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"

namespace sim {
namespace {

constexpr mstime kTickInterval = 100;

void disconnectDueClients() {
  // Client IDs start at 1 and include MAX_CLIENT_ID. A kick time of 0 means that no disconnect is
  // pending.
  for (uint id = 1; id <= MAX_CLIENT_ID; ++id) {
    const mstime kickTime = ClientInfo[id].tmKickTime;
    if (world().clients[id].connected && kickTime != 0 && timeInMS() >= kickTime) disconnect(id, "kicked");
  }
}

// Disconnects come last, so a kick time set by the callback or by deferred work counts in this
// same tick if it is already due.
void tick() {
  pluginHost().raise<int (*)()>(PLUGIN_HkIServerImpl_Update);
  pluginHost().settleStores(false);
  runDeferred();
  disconnectDueClients();
}

}  // namespace

void advanceTime(mstime milliseconds) {
  auto& w = world();
  const mstime until = w.clockMs + milliseconds;
  // From 250 with the next tick at 300, advancing by 100 ticks once at 300 and ends at 350. The
  // clock is set first, so the tick sees its own time.
  while (w.nextTickMs <= until) {
    w.clockMs = w.nextTickMs;
    w.nextTickMs += kTickInterval;
    tick();
  }
  w.clockMs = until;
}

void runDeferred() {
  static bool running = false;
  // A step may itself call an action that ends here; the outer loop then runs what it queued.
  if (running) return;
  running = true;
  auto& queue = world().deferred;
  while (!queue.empty()) {
    // Taken out whole, so steps can queue more work while these run.
    auto work = std::move(queue);
    queue.clear();
    for (auto& step : work) {
      try {
        step();
      } catch (const std::exception& error) {
        transcript().add("error", error.what());
      }
    }
  }
  running = false;
}

}  // namespace sim
