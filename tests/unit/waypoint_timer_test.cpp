// The once-a-second waypoint timer: every member of a group with points gets
// the whole group's points, in the host's member order, with one console line
// each (none, and none in the log, while ConsoleDebug is off); nobody else
// gets anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "channel/layout.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "navigation/waypoints.h"
#include "output/transcript.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"
#include "util/console.h"

namespace {

class WaypointTimer : public testing::Test {
 protected:
  void SetUp() override {
    resetPlugin();
    for (uint client = 1; client <= 7; ++client) {
      sim::login(client, "account" + std::to_string(client));
      if (client == 7) continue;  // stays in the character selection
      sim::createCharacter(client, name(client), "PLAYER_PVE");
      sim::selectCharacter(client, name(client));
      sim::launch(client);
    }
    sim::formGroup({3, 1, 2});
    sim::formGroup({4, 5});
  }
  void TearDown() override { resetPlugin(); }

  static std::wstring name(uint client) { return L"Pilot" + std::to_wstring(client); }

  // Message 119 as the launcher reads it, made here with printf's "%f".
  static std::string entry(float x, float y, float z, uint system, uint client) {
    char text[256];
    std::snprintf(text, sizeof text, "%f,%f,%f;%u;Pilot%u;", x, y, z, system, client);
    return text;
  }

  // The waypoint messages sent from index `from` on, as "client:text".
  static std::vector<std::string> sent(std::size_t from) {
    std::vector<std::string> messages;
    for (const sim::Event& event : sim::transcript().events()) {
      if (from > 0) {
        --from;
        continue;
      }
      if (event.bytes.empty() || event.bytes[0] != kPayloadWaypoints) continue;
      messages.push_back(std::to_string(event.client) + ":" +
                         std::string(event.bytes.begin() + 1, event.bytes.end()));
    }
    return messages;
  }

  testing_support::FixtureTree tree_;
};

TEST_F(WaypointTimer, EveryMemberOfAGroupWithPointsGetsThemAll) {
  const uint system = sim::client(1)->systemID;
  // Values whose six decimals need care: a tie, a negative zero, a large one.
  setClientWaypoints(1, {{{0.0078125f, -0.0f, 12345678.0f}, system}, {{-2.5f, 100.25f, 1e-7f}, 7}}, name(1));
  setClientWaypoints(3, {{{1.0f / 3.0f, 0, -3000.0f}, system}}, name(3));
  setClientWaypoints(6, {{{5, 5, 5}, system}}, name(6));  // no group
  sim::transcript().clear();

  updateWaypoints();

  // The members in the host's order: 3, 1, 2.
  const std::string text = entry(1.0f / 3.0f, 0, -3000.0f, system, 3) +
                           entry(0.0078125f, -0.0f, 12345678.0f, system, 1) +
                           entry(-2.5f, 100.25f, 1e-7f, 7, 1);
  EXPECT_EQ(sent(0), (std::vector<std::string>{"1:" + text, "2:" + text, "3:" + text}));
  EXPECT_EQ(sim::transcript().consoleText(), "Update Waypoints1\nUpdate Waypoints2\nUpdate Waypoints3\n");
}

TEST_F(WaypointTimer, TheNextRunSendsThePointsAsTheyAreThen) {
  const uint system = sim::client(1)->systemID;
  setClientWaypoints(1, {{{1, 2, 3}, system}}, name(1));
  updateWaypoints();
  setClientWaypoints(1, {{{4, 5, 6}, system}}, name(1));
  setClientWaypoints(4, {{{7, 8, 9}, system}}, name(4));
  const std::size_t before = sim::transcript().events().size();

  updateWaypoints();

  const std::string first = entry(4, 5, 6, system, 1);
  const std::string second = entry(7, 8, 9, system, 4);
  EXPECT_EQ(sent(before), (std::vector<std::string>{"1:" + first, "2:" + first, "3:" + first, "4:" + second,
                                                    "5:" + second}));
}

// The kept messages follow the groups: a member who leaves gets no more, a
// group joined later gets its own list.
TEST_F(WaypointTimer, TheNextRunFollowsTheGroupsAsTheyAreThen) {
  const uint system = sim::client(1)->systemID;
  setClientWaypoints(1, {{{1, 2, 3}, system}}, name(1));
  updateWaypoints();
  sim::formGroup({4, 5, 1});
  const std::size_t before = sim::transcript().events().size();

  updateWaypoints();

  const std::string text = entry(1, 2, 3, system, 1);
  EXPECT_EQ(sent(before), (std::vector<std::string>{"1:" + text, "4:" + text, "5:" + text}));
}

// Points of a player back in the character selection still reach the others
// of his group, whose host lists him.
TEST_F(WaypointTimer, ThePointsOfAPlayerChoosingACharacterReachHisGroup) {
  sim::formGroup({4, 7, 5});
  const uint system = sim::client(4)->systemID;
  setClientWaypoints(7, {{{1, 2, 3}, system}}, name(7));
  sim::transcript().clear();
  updateWaypoints();
  const std::string text = entry(1, 2, 3, system, 7);
  EXPECT_EQ(sent(0), (std::vector<std::string>{"4:" + text, "5:" + text}));
}

// Made only to be shown, the line of each member is neither printed nor
// logged once ConsoleDebug is off; the messages go out as before.
TEST_F(WaypointTimer, WithoutTraceLinesOnTheConsoleNoneIsMadeForTheLog) {
  const uint system = sim::client(1)->systemID;
  setClientWaypoints(1, {{{1, 2, 3}, system}}, name(1));
  sim::transcript().clear();
  const std::string logPath = ".\\flhook_plugins\\timer.log";
  startLog(logPath);
  setConsoleDebug(false);
  updateWaypoints();
  setConsoleDebug(true);
  consoleDebug(L"after the run\n");
  stopLog();

  const std::string text = entry(1, 2, 3, system, 1);
  EXPECT_EQ(sent(0), (std::vector<std::string>{"1:" + text, "2:" + text, "3:" + text}));
  EXPECT_EQ(sim::transcript().consoleText(), "after the run\n");
  const std::string log = testing_support::readFile(tree_.dir().path() / "EXE/flhook_plugins/timer.log");
  EXPECT_NE(log.find("debug   after the run\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Update Waypoints"), std::string::npos) << log;
}

TEST_F(WaypointTimer, NoPointsInAnyGroupSendNothing) {
  setClientWaypoints(6, {{{1, 2, 3}, 5}}, name(6));
  sim::transcript().clear();
  updateWaypoints();
  EXPECT_EQ(sent(0), std::vector<std::string>{});
  EXPECT_EQ(sim::transcript().consoleText(), "");
}

// Client 7, still choosing a character, comes before the group of 8 and 9 in
// the walk; the walk goes on past him.
TEST_F(WaypointTimer, APlayerChoosingACharacterDoesNotEndTheWalk) {
  for (uint client : {8u, 9u}) {
    sim::login(client, "account" + std::to_string(client));
    sim::createCharacter(client, name(client), "PLAYER_PVE");
    sim::selectCharacter(client, name(client));
    sim::launch(client);
  }
  sim::formGroup({8, 9});
  const uint system = sim::client(8)->systemID;
  setClientWaypoints(8, {{{1, 2, 3}, system}}, name(8));
  sim::transcript().clear();
  updateWaypoints();
  const std::string text = entry(1, 2, 3, system, 8);
  EXPECT_EQ(sent(0), (std::vector<std::string>{"8:" + text, "9:" + text}));
}

}  // namespace
