// Two servers in write-behind mode on one database, each with a memory of the
// character it serves: what a player spends on one server is spent there in
// the database, however much the other server's memory still shows. A skill
// purchase on B that the database no longer covers (its XP or its level
// spent or bought on A since B read the character) is refused with the
// answer of a purchase that could not be made, and B reads the character
// again; one that it covers raises its own level and leaves A's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "two_servers.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kTradeBoost = "Skill 'Trade Credits Boost' upgraded to level 1.";
const std::string kKillReward = "Skill 'PVE Kill Reward Boost' upgraded to level 1.";
const std::string kFailed = "Skill upgrade failed, nothing was spent. Please try again later.";

// What the console gives as the reason of a purchase the database refuses.
const char* const kXpSpent = "fewer than 1000 XP (spent since, perhaps on another server)";
const char* const kLevelBought = "its levels already (bought since, perhaps on another server)";

// One purchase on one server: what the player reads, what the database holds
// after it ("xp | the four levels") and what it no longer held (null: the
// purchase is stored).
struct Purchase {
  TwoServers::Server server;
  const char* command;
  Lines chat;
  const char* stored;
  const char* notHeld = nullptr;
};

// A character that both servers have read with `xp` and no levels, then the
// purchases in their order.
struct PurchaseCase {
  const char* what;
  const char* name;
  int xp;
  std::vector<Purchase> purchases;
};

class SkillsOnTwoServers : public TwoServers {};

TEST_F(SkillsOnTwoServers, XpAndLevelsSpentOnOneServerAreNotSpentAgainOrLostOnTheOther) {
  const PurchaseCase cases[] = {
      {"XP spent on A are not spent again on B",
       "Anna",
       1500,
       {{serverA, "/skill PVE1", {kTradeBoost}, "500 | 1 | 0 | 0 | 0"},
        {serverB, "/skill PVE3", {kKillReward, kFailed}, "500 | 1 | 0 | 0 | 0", kXpSpent},
        // B has read the character again.
        {serverB,
         "/skill PVE3",
         {"Not enough XP to level up. Required: 1000XP, Available: 500XP."},
         "500 | 1 | 0 | 0 | 0"}}},
      {"a level bought on A is not bought again on B",
       "Bert",
       2500,
       {{serverA, "/skill PVE1", {kTradeBoost}, "1500 | 1 | 0 | 0 | 0"},
        {serverB, "/skill PVE1", {kTradeBoost, kFailed}, "1500 | 1 | 0 | 0 | 0", kLevelBought}}},
      {"a level bought on A stays when B buys another",
       "Cora",
       2500,
       {{serverA, "/skill PVE1", {kTradeBoost}, "1500 | 1 | 0 | 0 | 0"},
        {serverB, "/skill PVE3", {kKillReward}, "500 | 1 | 0 | 1 | 0"}}},
  };
  int client = 0;
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = std::to_string(++client);
    const std::string account = "account" + id;
    enter(serverA, client, account, c.name);
    play(serverA, "admin vexa xp " + std::string(c.name) + " " + std::to_string(c.xp) + "\n");
    // B reads the character as A left it.
    enter(serverB, client, account, c.name);
    for (const Purchase& purchase : c.purchases) {
      SCOPED_TRACE(std::string(purchase.server == serverA ? "A: " : "B: ") + purchase.command);
      const std::string output = play(purchase.server, "say " + id + " " + purchase.command + "\n");
      EXPECT_EQ(chatOf(output, client), purchase.chat) << output;
      EXPECT_EQ(sql("SELECT CONCAT_WS(' | ', k.xp, s.tradecreditsboost, s.autotradewaypoint, "
                    "s.pvekillreward, s.waypointbot) FROM mp_kills k JOIN mp_chars c USING (charfile) "
                    "JOIN skills s USING (charfile) WHERE c.charname = '" +
                    std::string(c.name) + "'"),
                Lines{purchase.stored});
      // A refusal is the database's answer for good, not an outage.
      const std::string name = c.name;
      Lines console;
      if (purchase.notHeld)
        console = {
            "VEXA: a skill purchase for " + name + " is not covered: the database holds " + purchase.notHeld,
            "VEXA: the database refused a skill purchase for " + name + " (-1000 XP); it is not stored"};
      EXPECT_EQ(consoleOf(output), console) << output;
    }
  }
  // Each server counted its writes under its own name.
  EXPECT_EQ(sql("SELECT server FROM vexa_applied_writes ORDER BY server"), (Lines{"server-a", "server-b"}));
}

}  // namespace

// Both servers see the same carrier destroyed, each from a memory that shows
// his bounty: the first kill's claim takes it, and the other kill pays
// nothing and says nothing of it.
class BountiesOnTwoServers : public TwoServers {};

TEST_F(BountiesOnTwoServers, ABountyIsPaidOnceWhenBothServersSeeItsCarrierDestroyed) {
  enter(serverA, 1, "hunter-a", "Alice");
  enter(serverA, 2, "carrier", "Bob");
  enter(serverB, 1, "hunter-b", "Dave");
  enter(serverB, 2, "carrier", "Bob");
  sql("INSERT INTO bountyhunt (charfile, credits, charname) SELECT charfile, 5000, 'Bob' FROM mp_chars "
      "WHERE charname = 'Bob' LIMIT 1");
  for (Server server : {serverA, serverB}) {
    // Each reads the bounty table anew, as at its start.
    play(server, "rehash\nlaunch 1\nlaunch 2\nsay 1 /template\n");
    EXPECT_NE(play(server, "admin vexa bounty list\n").find("Bob (file "), std::string::npos);
  }

  const std::string onA = play(serverA, "kill 2 by 1\n");
  const std::string onB = play(serverB, "kill 2 by 1\n");
  EXPECT_EQ(chatOf(onA, 1), (Lines{"Earned 500 XP! Current XP: 500", "Payed 5,000Credits"})) << onA;
  EXPECT_EQ(chatOf(onB, 1), (Lines{"Earned 500 XP! Current XP: 500"})) << onB;
  EXPECT_EQ(sql("SELECT COUNT(*) FROM bountyhunt"), Lines{"0"});
  EXPECT_EQ(sql("SELECT COUNT(*) FROM vexa_bounty_claims"), Lines{"0"});
}
