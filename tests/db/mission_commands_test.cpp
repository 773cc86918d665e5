// The mission commands as a player types them, on the sample universe with
// the plugin serving the simulated server: listing, accepting, showing and
// clearing missions, and the replies to every malformed identifier.
#include <gtest/gtest.h>

#include "common/player.h"
#include "frame/plugin.h"
#include "missions/mission_state.h"
#include "output/text.h"
#include "platform/game.h"
#include "sample_db_test.h"
#include "unit/alice_at_base.h"
#include "util/utf8.h"

namespace {

using testing_support::alice;
using testing_support::playAlice;
using testing_support::SampleServer;
using Lines = std::vector<std::string>;

class MissionCommands : public SampleDbTest {
 protected:
  // The base must be known before setBoard(), which uses it as the key of both offer maps and as
  // the offering base.
  void SetUp() override {
    SampleDbTest::SetUp();
    base_ = playAlice();  // docking at Li01_01_Base made the board
    setBoard();
  }

  // A board of known offers in place of the drawn ones.
  void setBoard() {
    TradeMission gold;
    gold.good.nickname = "commodity_gold";
    gold.destinationBaseId = CreateID("Li02_01_Base");
    gold.destinationSystemId = CreateID("Li02");
    gold.destinationBaseNickname = "Li02_01_Base";
    gold.jumps = 2;
    gold.reward = 45678;
    gold.amount = 5;
    gold.offeringBaseId = base_;
    // Water starts as a copy of gold and so keeps its offering base; the lines below replace the
    // good, destination, jumps, reward and amount.
    TradeMission water = gold;
    water.good.nickname = "commodity_water";
    water.destinationBaseId = CreateID("Li01_02_Base");
    water.destinationSystemId = CreateID("Li01");
    water.destinationBaseNickname = "Li01_02_Base";
    water.jumps = 1;
    water.reward = 1234567;
    water.amount = 700;
    PveMission ash;
    ash.kind = "KILL";
    ash.enemyFaction = "pi_ash_grp";
    ash.waves = 3;
    ash.npcsPerWave = 5;
    ash.reward = 293750;
    ash.offeringBaseId = base_;
    // Only the faction and the reward differ from the first PvE offer.
    PveMission police = ash;
    police.enemyFaction = "li_p_grp";
    police.reward = 250000;
    CharacterMissions& missions = alice();
    // The position in each list makes the identifier a player types: gold is T1 and water T2, the
    // corsairs PVE1 and the constabulary PVE2. The assignment replaces the drawn offers instead of
    // adding to them.
    missions.tradeOffers[base_] = {gold, water};
    missions.pveOffers[base_] = {ash, police};
  }

  // What the client reads after typing a line.
  static Lines type(uint client, const std::wstring& line) {
    // Taken before the line is said, so that earlier chat is not counted as its reply.
    const std::size_t from = sim::transcript().size();
    sim::say(client, line, 0x10001);
    return SampleServer::chat(client, from);
  }

  // Empty `replies` mean that the line must be answered with nothing.
  struct Case {
    const wchar_t* typed;
    Lines replies;
  };
  // The cases run in order on one server and are not reset between them, so a mission accepted by
  // one line is still active for the next.
  static void typeAll(uint client, const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(type(client, c.typed), c.replies) << toUtf8(c.typed);
  }

  uint base_ = 0;
};

// The full reply to /mission for the offers of setBoard(), blank line included; rewards are
// grouped in thousands, so 45678 reads 45,678.
const Lines kList = {
    "Missions on Avalon Station",
    "TradeMissions:",
    "Trade Mission (T1): Transport 5 units of Gold to Cormoran Yards. Jumps: 2, Reward: 45,678 Credits.",
    "Trade Mission (T2): Transport 700 units of Water to Port Lisle. Jumps: 1, Reward: 1,234,567 Credits.",
    "PvE Missions:",
    "PvE Mission (PVE1): Fight Ashen Corsairs. Reward: 293,750 Credits.",
    "PvE Mission (PVE2): Fight Avalon Constabulary. Reward: 250,000 Credits.",
    "",
    "To accept a mission, type /mission <MissionID>. Example: /mission T1.",
};
// Answers an argument that is not a known prefix followed directly by digits: a missing number,
// another letter, a sign or a stray blank.
const std::string kBadFormat =
    "Invalid mission ID format. Please use the format /missions T<number> or PVE<number>.";
// Answers lower or mixed case such as t1 or Pve1: these pass the format check, but the type itself
// must be in capitals.
const std::string kBadType = "Invalid mission type. Use T for Trade or PVE for PvE.";
const std::string kNoTrade = "Trade mission not found or no longer available.";
const std::string kNoPve = "PvE mission not found or no longer available.";
const std::string kAcceptedWater =
    "Trade mission accepted: Transport Water to Port Lisle. Jumps: 1, Reward: 1,234,567 Credits.";
const std::string kTradeActive =
    "You already have an active trade mission. Please complete it before accepting a new one.";
const std::string kPveActive =
    "You already have an active PvE mission. Please complete it before accepting a new one.";

}  // namespace

// One long session. T4294967297 is 2^32 + 1 and would select T1 if it were cut to 32 bits; T02
// reads as 2, so leading zeros are accepted. Once T2 is active, even T1 is refused until
// /clearmission, while a PvE mission can still be taken beside it.
TEST_F(MissionCommands, TypedLinesAndReplies) {
  typeAll(
      1,
      {
          {L"/mission", kList},
          {L"/MISSION", kList},
          {L"/mission T0", {kNoTrade}},
          {L"/mission T3", {kNoTrade}},
          {L"/mission T99999999999", {kNoTrade}},  // beyond 32 bits: selects nothing
          {L"/mission T4294967297", {kNoTrade}},
          {L"/mission PVE0", {kNoPve}},
          {L"/mission PVE99999999999", {kNoPve}},
          {L"/mission T", {kBadFormat}},
          {L"/mission X1", {kBadFormat}},
          {L"/mission PV1", {kBadFormat}},
          {L"/mission  T1", {kBadFormat}},  // the argument keeps the second blank
          {L"/mission T1 ", {kBadFormat}},
          {L"/mission T-1", {kBadFormat}},
          {L"/mission t1", {kBadType}},
          {L"/mission pve1", {kBadType}},
          {L"/mission Pve1", {kBadType}},
          {L"/activemission", {}},
          {L"/clearmission", {"No active mission to clear."}},
          {L"/mission T02", {kAcceptedWater}},
          {L"/mission T2", {kTradeActive}},
          {L"/mission T1", {kTradeActive}},
          {L"/mission PVE1", {"PvE mission accepted: Defeat Ashen Corsairs. Reward: 293,750 Credits."}},
          {L"/mission PVE2", {kPveActive}},
          {L"/activemission",
           {"Active Trade Mission: Transport 700 units of Water to Port Lisle. Jumps: 1, Reward: 1,234,567 "
            "Credits.",
            "Active PvE Mission: Defeat Ashen Corsairs. Reward: 293,750 Credits."}},
          {L"/clearmission", {"Active mission cleared."}},
          {L"/clearmission", {"No active mission to clear."}},
          {L"/activemission", {}},
          {L"/mission T2", {kAcceptedWater}},  // the offer stayed on the board
          {L"/mission", kList},
      });
  // Accepting copies the offer; only a PvE offer records its holder.
  EXPECT_EQ(alice().tradeOffers[base_].size(), 2u);
  EXPECT_EQ(alice().activeTrade.good.nickname, "commodity_water");
  // The holder stays on the board's offer although the mission was cleared since; PVE2 was refused
  // and so has none.
  EXPECT_EQ(alice().pveOffers[base_][0].holderName, L"Alice");
  EXPECT_EQ(alice().pveOffers[base_][1].holderName, L"");
  // After the clear only T2 was accepted again, so no PvE mission is active.
  EXPECT_TRUE(isEmpty(alice().activePve));

  sim::launch(1);
  // In space the replies show the order of the checks: X1 still fails on its format, but t1 now
  // gets the docking reply instead of the type reply, so docking is checked between the two.
  // /activemission needs no base.
  typeAll(
      1,
      {
          {L"/mission T1", {"You must be docked to accept missions."}},
          {L"/mission t1", {"You must be docked to accept missions."}},
          {L"/mission X1", {kBadFormat}},
          {L"/mission", {"You must be docked to see available missions."}},
          {L"/activemission",
           {"Active Trade Mission: Transport 700 units of Water to Port Lisle. Jumps: 1, Reward: 1,234,567 "
            "Credits."}},
      });
}

TEST_F(MissionCommands, ListsWithOneKindOrNone) {
  alice().tradeOffers[base_].clear();
  // Without trade offers both the trade heading and the station line are gone; the numbering of
  // the PvE offers is unchanged.
  EXPECT_EQ(type(1, L"/mission"),
            (Lines{"PvE Missions:", "PvE Mission (PVE1): Fight Ashen Corsairs. Reward: 293,750 Credits.",
                   "PvE Mission (PVE2): Fight Avalon Constabulary. Reward: 250,000 Credits.", "",
                   "To accept a mission, type /mission <MissionID>. Example: /mission T1."}));
  alice().pveOffers[base_].clear();
  EXPECT_EQ(type(1, L"/mission"), Lines{"No missions available."});
  // A character without any mission state.
  SampleServer::play(2, "bob", L"Bob");
  // Removes the state that playing Bob may have created, so the commands below meet a character
  // with no entry at all.
  missionsByCharacter.erase(characterFileOf(L"Bob"));
  EXPECT_EQ(type(2, L"/mission"), Lines{"No missions available."});
  EXPECT_EQ(type(2, L"/mission T1"), Lines{"No missions found or no longer available."});
  // The missing state is answered before the type is checked, so t1 does not get the reply about
  // capitals here.
  EXPECT_EQ(type(2, L"/mission t1"), Lines{"No missions found or no longer available."});
  EXPECT_EQ(type(2, L"/clearmission"), Lines{"No active mission to clear."});
  EXPECT_EQ(type(2, L"/activemission"), Lines{});
  // A lookup that inserts on reading, as operator[] of a map does, would leave an entry behind and
  // fail this.
  EXPECT_FALSE(findMissions(characterFileOf(L"Bob"))) << "reading creates no mission state";
}

TEST_F(MissionCommands, SwitchedOffOnlyTheEncounterAnswers) {
  // Accepted while the plugin is still on, so that there is a trade mission the refused
  // /clearmission could wrongly remove.
  type(1, L"/mission T1");
  pluginEnabled = false;
  for (const wchar_t* line : {L"/mission", L"/mission T2", L"/activemission", L"/clearmission"})
    EXPECT_EQ(type(1, line), Lines{"VEXA-SERVER is disabled."}) << toUtf8(line);
  EXPECT_FALSE(isEmpty(alice().activeTrade));
  const Lines enc = type(1, L"/enc");
  // front() is evaluated only when the check fails, and then there is a line to show.
  EXPECT_TRUE(enc.empty()) << enc.front();
  // /enc says nothing, so the active PvE mission is the sign that it worked with the plugin off.
  EXPECT_FALSE(isEmpty(alice().activePve));
}

TEST_F(MissionCommands, ActiveMissionsOnSelectingTheCharacter) {
  type(1, L"/mission T1");
  type(1, L"/mission PVE2");
  const Lines active = {
      "Active Trade Mission: Transport 5 units of Gold to Cormoran Yards. Jumps: 2, Reward: 45,678 Credits.",
      "Active PvE Mission: Defeat Avalon Constabulary. Reward: 250,000 Credits."};
  // Both rounds use the same two active missions, so the switch alone decides whether they are
  // shown.
  for (bool enabled : {true, false}) {
    pluginEnabled = enabled;
    const std::size_t from = sim::transcript().size();
    sim::selectCharacter(1, L"Alice");
    Lines shown;
    // Selecting a character may bring other chat as well; only the lines about active missions are
    // compared.
    for (const std::string& line : SampleServer::chat(1, from))
      if (line.rfind("Active ", 0) == 0) shown.push_back(line);
    EXPECT_EQ(shown, enabled ? active : Lines{});
  }
}

TEST_F(MissionCommands, AcceptingWithAutoWaypointSendsTheRoute) {
  // The setting is read from the character's skills row, so the row is written before the mission
  // is accepted.
  exec("INSERT INTO skills (charfile, autotradewaypoint) VALUES ('" + characterFileOf(L"Alice") + "', 1)");
  const std::size_t routes = sim::world().routes.size();
  EXPECT_EQ(
      type(1, L"/mission T1"),
      Lines{"Trade mission accepted: Transport Gold to Cormoran Yards. Jumps: 2, Reward: 45,678 Credits."});
  EXPECT_EQ(sim::world().routes.size(), routes + 1);
  // Without this the second T1 would be refused as already active, and the unchanged route count
  // would prove nothing about the setting.
  type(1, L"/clearmission");
  exec("UPDATE skills SET autotradewaypoint = 0");
  type(1, L"/mission T1");
  // Still one more than at the start: the second acceptance, with the setting at 0, added no
  // route.
  EXPECT_EQ(sim::world().routes.size(), routes + 1);
}
