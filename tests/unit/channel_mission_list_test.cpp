// The launcher's mission list on the sample universe: the items of a base's
// board in order, the answer in space or without missions, and the mission
// requests on the launcher's channel.
#include <gtest/gtest.h>

#include "alice_at_base.h"
#include "channel/client_requests.h"
#include "channel/layout.h"
#include "common/player.h"
#include "gamedata/factions.h"
#include "gamedata/resource_strings.h"
#include "missions/mission_board.h"
#include "missions/mission_list.h"
#include "platform/game.h"
#include "sample_server.h"

namespace {

using testing_support::alice;
using testing_support::SampleServer;

class LauncherMissionList : public testing_support::AliceAtBaseTest {};

}  // namespace

// Trade offers come before PvE offers, and each kind is numbered from 1 in the order of its
// vector. A good or base that cannot be resolved leaves its field empty, but the item is still
// listed.
TEST_F(LauncherMissionList, MissionListItemsInOrder) {
  CharacterMissions& missions = alice();
  TradeMission gold;
  gold.good.nickname = "commodity_gold";
  gold.destinationBaseId = CreateID("Li02_01_Base");
  gold.jumps = 2;
  gold.reward = 45678;
  gold.amount = 56;
  TradeMission unknown = gold;
  unknown.good.nickname = "commodity_unknown";  // no good: resource string 0
  unknown.destinationBaseId = 0;
  unknown.jumps = 0;
  unknown.reward = 0;
  unknown.amount = 1000;
  PveMission pve;
  pve.kind = "KILL";
  pve.enemyFaction = "pi_ash_grp";
  pve.waves = 3;
  pve.reward = 293750;
  pve.npcsPerWave = 5;
  missions.tradeOffers[base_] = {gold, unknown};
  missions.pveOffers[base_] = {pve};
  missions.tradeOffers[CreateID("Li01_02_Base")] = {gold};  // another base: not listed

  // Taken just before sending, so that the events read below are those of this one call.
  const std::size_t from = mark();
  sendMissionList(1);
  const auto sent = sim::transcript().eventsFrom(from, "launcher 1");
  ASSERT_EQ(sent.size(), 1u);
  const std::string text =
      "MissionID:T1;TradeGood:Gold;TargetBase:Cormoran Yards;Jumps:2;Reward:45678;GoodAmount:56|"
      "MissionID:T2;TradeGood:;TargetBase:;Jumps:0;Reward:0;GoodAmount:1000|"
      "MissionID:PVE1;Type:KILL;EnemyFaction:Ashen Corsairs;Waves:3;Reward:293750;NPCsPerWave:5|";
  // The message is the payload ID in one byte followed by the text, with no terminator. The raw
  // bytes are compared here, not the transcript's readable form.
  std::vector<unsigned char> bytes{kPayloadMissions};
  bytes.insert(bytes.end(), text.begin(), text.end());
  EXPECT_EQ(sent[0]->bytes, bytes);
}

TEST_F(LauncherMissionList, MissionListInSpaceOrWithoutMissions) {
  // Entering the base first gives Alice offers there, so the answer below comes from her being in
  // space and not from an empty board.
  onBaseEnter(base_, 1);
  sim::launch(1);
  std::size_t from = mark();
  sendMissionList(1);
  auto sent = sim::transcript().eventsFrom(from, "launcher 1");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->text, "77 \"No missions available.\"");

  SampleServer::play(2, "bob", L"Bob");  // docked, but no board made for him
  from = mark();
  sendMissionList(2);
  sent = sim::transcript().eventsFrom(from, "launcher 2");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->text, "77 \"No missions available.\"");
  // findMissions can report that nothing is stored, whereas missionsFor has to return a reference
  // to some state.
  EXPECT_FALSE(findMissions(characterFileOf(L"Bob"))) << "a read creates no mission state";
}

TEST_F(LauncherMissionList, LauncherMissionRequests) {
  // Fills the board of the base; the mission IDs requested below refer to these offers.
  onBaseEnter(base_, 1);
  // Sends one request, the letter M and the text, and returns the transcript lines it caused
  // without the console's. The handler must report the message as handled even when the text means
  // nothing to it.
  auto request = [](const std::string& text) {
    const std::size_t from = mark();
    const std::string bytes = "M" + text;
    EXPECT_TRUE(handleLauncherMessage(1, launcherChannel, bytes.size(), bytes.data()));
    std::vector<std::string> lines;
    for (const std::string& line : sim::transcript().linesFrom(from))
      if (line.rfind("[console]", 0) != 0) lines.push_back(line);
    return lines;
  };
  const std::string ack = "[ack 1] 77 \"\"";
  auto lines = request("GETALL");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], ack);
  EXPECT_EQ(lines[1].rfind("[launcher 1] 77 \"MissionID:T1;", 0), 0u) << lines[1];

  // Mission numbers start at 1, so PVE2 is the offer at index 1.
  const std::string faction =
      wstos(resourceString(factionByNickname[alice().pveOffers[base_][1].enemyFaction].ids_name));
  lines = request("START:PVE2");
  ASSERT_EQ(lines.size(), 2u);
  // rfind with position 0 tests for a prefix; the amount after "Reward: " is left open.
  EXPECT_EQ(lines[1].rfind("[chat 1] PvE mission accepted: Defeat " + faction + ". Reward: ", 0), 0u)
      << lines[1];
  EXPECT_EQ(alice().activePve.holderName, L"Alice");

  // The order of the rows matters. PVE2 is still active at the start, so PVE1 is refused until
  // CLEARALL, after which CLEAR finds nothing. PVE9 is reported as not found even while a mission
  // is active. The type is case-sensitive and a space after the colon spoils the ID.
  static const struct {
    const char* text;
    const char* reply;  // empty: only the acknowledgement
  } cases[] = {
      {"START:pve1", "[chat 1] Invalid mission type. Use T for Trade or PVE for PvE."},
      {"START: PVE1", "[chat 1] Invalid mission ID. Please use the format /mission <Type><number>."},
      {"START:PVE9", "[chat 1] PvE mission not found or no longer available."},
      {"START:PVE1",
       "[chat 1] You already have an active PvE mission. Please complete it before accepting a new one."},
      {"CLEARALL", "[chat 1] Active mission cleared."},
      {"CLEAR", "[chat 1] No active mission to clear."},
      {"get", ""},
      {"", ""},
      {"STAR", ""},
  };
  for (const auto& c : cases) {
    lines = request(c.text);
    std::vector<std::string> expected{ack};
    if (*c.reply) expected.push_back(c.reply);
    EXPECT_EQ(lines, expected) << c.text;
  }
}
