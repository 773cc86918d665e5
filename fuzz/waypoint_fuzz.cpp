// The body of launcher request 119: parsed, stored for a player in a group and
// sent to the group, listed with /wps and sent again by the timer. A body that
// cannot be read leaves the player's earlier points as they were.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/guards.h"
#include "frame/plugin_reset.h"
#include "fuzz_server.h"
#include "host/plugin_host.h"
#include "navigation/waypoints.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

bool samePoints(const std::vector<WaypointPoint>& a, const std::vector<WaypointPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Bit by bit: a parsed NaN is stored as that same NaN.
    if (std::memcmp(&a[i].position, &b[i].position, sizeof(Vector)) != 0 || a[i].systemId != b[i].systemId)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startOnce();
  resetPluginRegistries();
  const std::vector<WaypointPoint> earlier = {{Vector{1.0f, 2.0f, 3.0f}, 7}};
  setClientWaypoints(fuzz::kInSpace, earlier, L"Bob");
  setClientWaypoints(fuzz::kTarget, {{Vector{-5.0f, 0.0f, 9.5f}, 7}}, L"Carol");

  // An exact-size copy, so that a read past the body is caught.
  std::unique_ptr<char[]> copy(new char[size]);
  std::copy(data, data + size, copy.get());
  const std::string_view body(copy.get(), size);

  const auto parsed = parseWaypointBody(body, waypointCapacity());
  handleWaypointRequest(fuzz::kInSpace, body);
  const std::vector<WaypointPoint> stored = clientWaypoints(fuzz::kInSpace);
  if (!samePoints(stored, parsed ? *parsed : earlier)) std::abort();

  formatGroupWaypoints(groupWaypoints(fuzz::kTarget));
  sim::pluginHost().raise<bool (*)(uint, const std::wstring&)>(PLUGIN_UserCmd_Process, fuzz::kInSpace,
                                                               std::wstring(L"/wps"));
  updateWaypoints();
  sim::transcript().clear();
  fuzz::failOnUnexpectedError();
  return 0;
}
