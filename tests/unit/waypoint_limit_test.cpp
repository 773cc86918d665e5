// A player's waypoint list holds at most waypointCapacity() points: the first
// ones of a request, the records after them not even read, whatever the
// request holds; message 119 carries no more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/client_requests.h"
#include "channel/layout.h"
#include "common/guards.h"
#include "frame/plugin_reset.h"
#include "navigation/waypoints.h"
#include "output/transcript.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

class WaypointLimit : public testing::Test {
 protected:
  void SetUp() override {
    resetPluginKeepingGameData();
    for (uint client = 1; client <= 2; ++client) {
      const std::wstring name = L"Pilot" + std::to_wstring(client);
      sim::login(client, "account" + std::to_string(client));
      sim::createCharacter(client, name, "PLAYER_PVE");
      sim::selectCharacter(client, name);
      sim::launch(client);
    }
    sim::formGroup({1, 2});
  }
  void TearDown() override { resetPluginKeepingGameData(); }

  // Request 119 with `count` records "i,0,0\n5;", i counting from 0, then `tail`.
  static std::string body(std::size_t count, const std::string& tail = "") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + ",0,0\n5;";
    return text + tail;
  }
  static void request(uint client, const std::string& text) {
    const std::string bytes = "w" + text;
    handleLauncherMessage(client, launcherChannel, bytes.size(), bytes.data());
  }
  // The entries of the last message 119 that `client` received from `from` on.
  static std::size_t entriesSent(uint client, std::size_t from) {
    const auto sent = sim::transcript().eventsFrom(from, "launcher " + std::to_string(client));
    if (sent.empty()) return 0;
    const std::vector<unsigned char>& bytes = sent.back()->bytes;
    EXPECT_EQ(bytes.at(0), kPayloadWaypoints);
    const std::string text(bytes.begin() + 1, bytes.end());
    std::size_t entries = 0;
    for (std::size_t at = text.find(";Pilot"); at != std::string::npos; at = text.find(";Pilot", at + 1))
      ++entries;
    return entries;
  }

  testing_support::FixtureTree tree_;
};

TEST_F(WaypointLimit, AListKeepsItsFirstPointsUpToTheCapacity) {
  static const struct {
    unsigned limit;  // WaypointLimit; 0: the 1,000 without the guard
    std::size_t records;
    std::size_t kept;
  } cases[] = {
      {0, 999, 999}, {0, 1000, 1000}, {0, 1001, 1000}, {0, 3000, 1000}, {50, 49, 49},
      {50, 50, 50},  {50, 51, 50},    {50, 3000, 50},  {1, 2, 1},       {2000, 3000, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", " << c.records << " records");
    guards.waypointLimit = c.limit;
    const std::size_t from = sim::transcript().size();
    request(1, body(c.records));
    const std::vector<WaypointPoint> points = clientWaypoints(1);
    ASSERT_EQ(points.size(), c.kept);
    EXPECT_EQ(points.front().position.x, 0.0f);
    EXPECT_EQ(points.back().position.x, static_cast<float>(c.kept - 1));
    EXPECT_EQ(entriesSent(1, from), c.kept);
    const std::size_t tick = sim::transcript().size();
    updateWaypoints();
    EXPECT_EQ(entriesSent(2, tick), c.kept);  // the timer repeats no more either
  }
}

TEST_F(WaypointLimit, RecordsAfterTheCapacityAreNotRead) {
  guards.waypointLimit = 2;
  request(1, body(2, "not a point;"));
  EXPECT_EQ(clientWaypoints(1).size(), 2u);
  // Within the capacity the record spoils the request: the earlier points stay.
  guards.waypointLimit = 3;
  request(1, body(1, "not a point;"));
  EXPECT_EQ(clientWaypoints(1).size(), 2u);
}

TEST_F(WaypointLimit, TheRegistryKeepsNoMoreThanTheCapacity) {
  guards.waypointLimit = 3;
  setClientWaypoints(2, std::vector<WaypointPoint>(10, WaypointPoint{{1, 2, 3}, 5}), L"Pilot2");
  EXPECT_EQ(clientWaypoints(2).size(), 3u);
}

}  // namespace
