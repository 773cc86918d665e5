// A skill purchase spends the XP and writes the level together or not at
// all: with either write refused by the server, "/skill" and the launcher's
// level-up leave XP and levels as they were and say so, in every connection
// mode (in write-behind mode when the refusal comes back from the worker,
// after the purchase was answered); once the server takes the writes again,
// the same purchase goes through and later writes are committed as before.
// A purchase is a claim on what the database holds: where another server
// spent the XP or bought the level meanwhile it is refused with its console
// line, and it never lowers a level another server raised.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "common/player.h"
#include "connection_modes.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "frame/plugin.h"
#include "host/plugin_host.h"
#include "unit/sample_server.h"
#include "util/text_format.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

constexpr uint kAlice = 1;
constexpr int kStartXp = 5000;

class SkillPurchase : public DbTest, public ::testing::WithParamInterface<ConnectionModeCase> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    server_ = std::make_unique<SampleServer>();
    pointAtDatabase();
    useConnectionMode(GetParam());
    sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
    pluginEnabled = true;
    SampleServer::play(kAlice, "alice", L"Alice");
    charfile_ = characterFileOf(L"Alice");
  }
  void TearDown() override {
    resetPluginKeepingGameData();
    sim::pluginHost().clear();
    server_.reset();
    DbTest::TearDown();
  }

  std::string killsRow() const {
    return value("SELECT pve, xp FROM mp_kills WHERE charfile = '" + charfile_ + "'");
  }
  Lines skillRows() const {
    return sql(
        "SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills WHERE charfile "
        "= '" +
        charfile_ + "'");
  }
  void dropTriggers() const {
    for (const char* name : {"refuse_mp_kills_UPDATE", "refuse_skills_UPDATE", "refuse_skills_INSERT"})
      exec(std::string("DROP TRIGGER IF EXISTS ") + name);
  }

  static bool writeBehind() { return GetParam() == ConnectionModeCase::writeBehind; }

  std::unique_ptr<SampleServer> server_;
  std::string charfile_;
};

// The four skills as "/skill" and the launcher name them, and a first purchase.
struct Skill {
  int32_t SkillLevels::*level;
  const wchar_t* identifier;
  const char* launcherName;
  const char* bought;  // the success line
  int cost;
  const char* row;  // the skill row after it
};
const Skill kSkills[] = {
    {&SkillLevels::tradecreditsboost, L"PVE1", "Trade Credits Boost",
     "Skill 'Trade Credits Boost' upgraded to level 1.", 1000, "1 | 0 | 0 | 0"},
    {&SkillLevels::autotradewaypoint, L"PVE2", "Auto Trade Waypoint", "Skill 'Trade AutoWaypoint' Enabled.",
     2500, "0 | 1 | 0 | 0"},
    {&SkillLevels::pvekillreward, L"PVE3", "PVE Kill Reward",
     "Skill 'PVE Kill Reward Boost' upgraded to level 1.", 1000, "0 | 0 | 1 | 0"},
    {&SkillLevels::waypointbot, L"PVE4", "WayPoint Bot", "Skill 'Waypoint Bot' upgraded to level 1.", 2500,
     "0 | 0 | 0 | 1"},
};

// The two ways a player buys a skill.
struct Way {
  const char* what;
  void (*buy)(const Skill& skill);
};
const Way kWays[] = {
    {"/skill", [](const Skill& s) { sim::say(kAlice, std::wstring(L"/skill ") + s.identifier, 0x10001); }},
    {"LVLUP",
     [](const Skill& s) { sim::launcherRequest(kAlice, 'c', std::string("LVLUP:") + s.launcherName); }},
};

// The write that the server refuses.
struct Refusal {
  const char* what;
  const char* table;
  const char* event;
  bool skillRow;  // the character has a skill row (all levels 0) before the purchase
};
const Refusal kRefusals[] = {
    {"the XP write", "mp_kills", "UPDATE", true},
    {"the level update", "skills", "UPDATE", true},
    {"the level insert of a first purchase", "skills", "INSERT", false},
};

TEST_P(SkillPurchase, ARefusedWriteSpendsNothingAndTheSamePurchaseWorksOnceTheWritesAreTaken) {
  // The purchase's tables must take transactions for it to be undone.
  EXPECT_EQ(sql("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database.schema +
                "' AND TABLE_NAME IN ('mp_kills', 'skills')"),
            (Lines{"InnoDB", "InnoDB"}));
  for (const Refusal& refusal : kRefusals) {
    for (const Way& way : kWays) {
      for (const Skill& skill : kSkills) {
        SCOPED_TRACE(std::string(refusal.what) + " refused, " + way.what + " " + skill.launcherName);
        dropTriggers();
        exec("DELETE FROM mp_kills");
        exec("DELETE FROM skills");
        exec("INSERT INTO mp_kills (charfile, pve, xp) VALUES ('" + charfile_ + "', 3, " +
             std::to_string(kStartXp) + ")");
        if (refusal.skillRow) exec("INSERT INTO skills (charfile) VALUES ('" + charfile_ + "')");
        const Lines skillsBefore = skillRows();
        forgetStoreCaches();  // the rows were changed behind the plugin's back
        refuseRow(refusal.table, "charfile", charfile_, refusal.event);
        clearOutput();

        way.buy(skill);
        const std::string failed = "Skill upgrade failed, nothing was spent. Please try again later.";
        if (writeBehind()) {
          // Answered at once; the refusal comes back from the worker.
          settleWriteBehind();
          EXPECT_EQ(SampleServer::chat(kAlice), (Lines{skill.bought, failed}));
          EXPECT_EQ(console(), "SQLException: refused " + charfile_ +
                                   "\nVEXA: the database refused a skill purchase for Alice (-" +
                                   std::to_string(skill.cost) + " XP); it is not stored\n");
        } else {
          EXPECT_EQ(SampleServer::chat(kAlice), (Lines{failed}));
          EXPECT_EQ(console(), "SQLException: refused " + charfile_ + "\n");
        }
        // What memory serves is what the database holds.
        EXPECT_EQ(getXp(charfile_), kStartXp);
        EXPECT_EQ(getSkills(charfile_).value().*skill.level, 0);
        EXPECT_EQ(killsRow(), "3 | " + std::to_string(kStartXp));
        EXPECT_EQ(skillRows(), skillsBefore);
        EXPECT_EQ(standardError(), "");

        dropTriggers();
        clearOutput();
        way.buy(skill);
        EXPECT_EQ(SampleServer::chat(kAlice), (Lines{skill.bought}));
        EXPECT_EQ(killsRow(), "3 | " + std::to_string(kStartXp - skill.cost));
        EXPECT_EQ(skillRows(), (Lines{skill.row}));
        // The next write is committed on its own, as every write outside a purchase.
        addXp(charfile_, 7);
        settleWriteBehind();
        EXPECT_EQ(killsRow(), "3 | " + std::to_string(kStartXp - skill.cost + 7));
        EXPECT_EQ(console(), "");
        EXPECT_EQ(standardError(), "");
      }
    }
  }
}

// What the database holds when a purchase of Trade Credits Boost level 1 for
// 1000 XP, made on 5000 XP and no levels, reaches it.
struct Claim {
  const char* what;
  int xp;
  std::array<int, 4> levels;  // the skill row, columns in order
  const char* notCovered;     // the console's reason; null: the purchase is stored
  const char* after;          // "xp | levels" after the purchase
};
const Claim kClaims[] = {
    {"the XP spent on another server",
     900,
     {0, 0, 0, 0},
     "VEXA: a skill purchase for Alice is not covered: the database holds fewer than 1000 XP (spent since, "
     "perhaps on another server)\n",
     "900 | 0 | 0 | 0 | 0"},
    {"the level bought on another server",
     4000,
     {1, 0, 0, 0},
     "VEXA: a skill purchase for Alice is not covered: the database holds its levels already (bought since, "
     "perhaps on another server)\n",
     "4000 | 1 | 0 | 0 | 0"},
    {"other levels bought on another server", 4000, {0, 1, 2, 1}, nullptr, "3000 | 1 | 1 | 2 | 1"},
    {"just the cost left", 1000, {0, 0, 0, 0}, nullptr, "0 | 1 | 0 | 0 | 0"},
};

TEST_P(SkillPurchase, APurchaseIsStoredOnlyWhereTheDatabaseStillHoldsItsXpAndLowersNoLevel) {
  const std::string failed = "Skill upgrade failed, nothing was spent. Please try again later.";
  for (const Claim& claim : kClaims) {
    SCOPED_TRACE(claim.what);
    exec("DELETE FROM mp_kills");
    exec("DELETE FROM skills");
    exec("INSERT INTO mp_kills (charfile, xp) VALUES ('" + charfile_ + "', " + std::to_string(kStartXp) +
         ")");
    exec("INSERT INTO skills (charfile) VALUES ('" + charfile_ + "')");
    forgetStoreCaches();
    ASSERT_EQ(getXp(charfile_), kStartXp);  // what this server knows
    // Another server's writes, which this one has not seen.
    exec("UPDATE mp_kills SET xp = " + std::to_string(claim.xp) + " WHERE charfile = '" + charfile_ + "'");
    exec(
        formatText("UPDATE skills SET tradecreditsboost = {}, autotradewaypoint = {}, pvekillreward = {}, "
                   "waypointbot = {} WHERE charfile = '{}'",
                   claim.levels[0], claim.levels[1], claim.levels[2], claim.levels[3], charfile_));
    clearOutput();

    const WriteOutcome outcome = buySkillLevel({charfile_, 1, 0, 0, 0}, 1000, "Alice");
    settleWriteBehind();
    if (!claim.notCovered) {
      EXPECT_EQ(outcome, writeBehind() ? WriteOutcome::queued : WriteOutcome::stored);
      EXPECT_EQ(console(), "");
    } else if (writeBehind()) {
      // Refused for good by the worker, not taken for the database being away.
      EXPECT_EQ(outcome, WriteOutcome::queued);
      EXPECT_EQ(console(), std::string(claim.notCovered) +
                               "VEXA: the database refused a skill purchase for Alice (-1000 XP); it is not "
                               "stored\n");
      EXPECT_EQ(SampleServer::chat(kAlice), (Lines{failed}));
      EXPECT_FALSE(writeBehindWaitsForDatabase());
      // Memory reads the character again.
      EXPECT_EQ(getXp(charfile_), claim.xp);
    } else {
      EXPECT_EQ(outcome, WriteOutcome::refused);
      EXPECT_EQ(console(), claim.notCovered);
    }
    EXPECT_EQ(
        value("SELECT CONCAT_WS(' | ', k.xp, s.tradecreditsboost, s.autotradewaypoint, s.pvekillreward, "
              "s.waypointbot) FROM mp_kills k JOIN skills s USING (charfile) WHERE charfile = '" +
              charfile_ + "'"),
        claim.after);
    EXPECT_EQ(standardError(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Connections, SkillPurchase, allConnectionModes(), connectionModeCaseName);

}  // namespace
