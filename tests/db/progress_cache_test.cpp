// The progress store in write-behind mode: what it serves from memory is what
// the database holds once the queue has run, a character is read once and
// then kept until forgotten, and a new reading of the skill costs replaces
// them unless the memory was forgotten since it was queued.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "accounts/account_characters.h"
#include "common/player.h"
#include "connection_modes.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "frame/plugin.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "unit/sample_server.h"

namespace {

using Lines = std::vector<std::string>;

// Compares two views of one character: storedKills() and storedSkills() ask the database directly,
// while servedRows() goes through the store. Both give the same text layout, so a single string
// comparison covers all nine values.
class ProgressCacheTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    SQLWriteBehind = true;
    // Values kept from an earlier test would otherwise be served in place of this test's rows.
    forgetStoreCaches();
  }
  void TearDown() override {
    // The queue has to run first, while the base fixture is still set up; after that no write of
    // this test is pending when the memory is dropped.
    settleWriteBehind();
    forgetStoreCaches();
    DbTest::TearDown();
  }

  // The character as the database holds it once the queue has run.
  std::string storedRows(const std::string& charfile) {
    // The queries below bypass the store, so a write still in the queue would be missing from
    // their result.
    settleWriteBehind();
    return storedKills(charfile) + " / " + storedSkills(charfile);
  }
  std::string storedKills(const std::string& charfile) const {
    const Lines rows =
        sql("SELECT pve, pvp, pvp_deaths, pve_deaths, xp FROM mp_kills WHERE charfile = '" + charfile + "'");
    // A character without a row counts as all zeros, which is also what the store is expected to
    // serve for it.
    return rows.empty() ? "0 | 0 | 0 | 0 | 0" : rows.front();
  }
  std::string storedSkills(const std::string& charfile) const {
    const Lines rows =
        sql("SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills WHERE "
            "charfile = "
            "'" +
            charfile + "' LIMIT 1");
    return rows.empty() ? "0 | 0 | 0 | 0" : rows.front();
  }
};

// The character as the store serves it, in the layout of storedRows().
std::string servedRows(const std::string& charfile) {
  // Each value() insists on an answer, so a failed read cannot pass for a row of zeros. With 2 pve
  // kills, 300 XP and nothing else the result is "2 | 0 | 0 | 0 | 300 / 0 | 0 | 0 | 0".
  const KillCounters kills = getKillCounters(charfile).value();
  const SkillLevels skills = getSkills(charfile).value();
  const auto field = [](auto value) { return std::to_string(value); };
  return field(kills.pve) + " | " + field(kills.pvp) + " | " + field(kills.pvpDeaths) + " | " +
         field(kills.pveDeaths) + " | " + field(getXp(charfile).value()) + " / " +
         field(skills.tradecreditsboost) + " | " + field(skills.autotradewaypoint) + " | " +
         field(skills.pvekillreward) + " | " + field(skills.waypointbot);
}

constexpr const char* kPilot = "pilot";
constexpr int64_t kMostXp = std::numeric_limits<int64_t>::max();

// One write of the plugin on kPilot.
struct Step {
  const char* what;
  std::function<void()> write;
};
// The steps run in this order on one character and build on each other, so moving one changes what
// the later ones start from. The XP set by the admin, 9,000,000,000, does not fit 32 bits. Adding
// kMostXp to what is left after the next change would exceed int64_t, which brings the following
// steps to the end of the range.
const Step kSteps[] = {
    {"subtract more than there is", [] { subtractXp(kPilot, 500); }},
    {"a negative subtraction", [] { subtractXp(kPilot, -40); }},
    {"a pve kill", [] { addPveKill(kPilot); }},
    {"xp gained", [] { addXp(kPilot, 1000); }},
    {"xp lost", [] { subtractXp(kPilot, 300); }},
    {"a pvp kill", [] { addPvpKill(kPilot); }},
    {"a pvp death", [] { addPvpDeath(kPilot); }},
    {"a pve death", [] { addPveDeath(kPilot); }},
    {"a purchase",
     [] {
       buySkillLevel({kPilot, 1, 0, 0, 0}, 200);
     }},
    {"a negative gain", [] { addXp(kPilot, -100); }},
    {"a second purchase",
     [] {
       // The levels are passed as a whole set, so this purchase repeats the level 1 of the first
       // one.
       buySkillLevel({kPilot, 1, 1, 0, 0}, 250);
     }},
    {"skills saved",
     [] {
       saveSkills({kPilot, 2, 1, 0, 1});
     }},
    {"an admin's level", [] { setSkillLevel(kPilot, SkillColumn::pvekillreward, 4); }},
    {"an admin's xp", [] { setXp(kPilot, 9'000'000'000LL); }},
    {"an admin's change", [] { changeXp(kPilot, -1'000'000'000LL); }},
    {"an admin's change up to the end", [] { changeXp(kPilot, kMostXp); }},
    {"a gain past the end, refused", [] { addXp(kPilot, 1); }},
    {"an admin's change below 0", [] { changeXp(kPilot, -kMostXp); }},
    {"a pve kill again", [] { addPveKill(kPilot); }},
};

// The rows the character starts with, and a first write after it was read.
const struct {
  const char* what;
  // Run before the character is loaded; an empty text means there is nothing to insert.
  const char* setup;
  // Runs after the load, so it meets a character already in memory without rows in the database.
  // Null skips it.
  void (*first)();
} kStarts[] = {
    {"no rows", "", nullptr},
    {"an xp row", "INSERT INTO mp_kills (charfile, pve, xp) VALUES ('pilot', 2, 300)", nullptr},
    {"a skill row only", "INSERT INTO skills (charfile, pvekillreward) VALUES ('pilot', 1)", nullptr},
    {"counters at their end",
     "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths) VALUES ('pilot', 2147483647, "
     "2147483647, 2147483647, 2147483647)",
     nullptr},
    {"an admin's skill level first", "", [] { setSkillLevel(kPilot, SkillColumn::waypointbot, 1); }},
    {"an admin's xp first", "", [] { changeXp(kPilot, 50); }},
};

TEST_F(ProgressCacheTest, MemoryHoldsWhatTheDatabaseHoldsAfterEveryWrite) {
  for (const auto& start : kStarts) {
    SCOPED_TRACE(start.what);
    // The last comparison of the previous round settled the queue, so no late write can bring rows
    // back after these deletions.
    exec("DELETE FROM mp_kills");
    exec("DELETE FROM skills");
    forgetStoreCaches();
    if (*start.setup) exec(start.setup);
    // Loading comes after the setup rows, so memory starts from them. With "counters at their end"
    // all four counters are 2147483647, the largest 32-bit int, and the kill and death steps then
    // test that memory and database treat the limit alike.
    loadCharacterProgress(kPilot);
    if (start.first) start.first();
    EXPECT_EQ(servedRows(kPilot), storedRows(kPilot));
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.what);
      step.write();
      // Comparing after each write, not just at the end, makes the first step that lets the two
      // drift apart show up under its own trace. It also settles the queue, so the next step
      // starts with nothing pending.
      EXPECT_EQ(servedRows(kPilot), storedRows(kPilot));
    }
  }
}

// A value changed behind the plugin's back, and how the store serves it.
struct BehindCase {
  const char* what;
  const char* change;
  // Returns text for numbers and types alike, so one test body can compare all the cases.
  std::function<std::string()> read;
};
// Each change must differ from the rows the test inserts, or the final check could not tell a new
// reading from the kept value: XP goes from 700 to 1, pvp from 3 to 9, the skill level from 2 to
// 9, the type from PLAYER_PVE to PLAYER_PVP and the cost from 1000 to 9.
const BehindCase kBehind[] = {
    {"xp", "UPDATE mp_kills SET xp = 1", [] { return std::to_string(getXp(kPilot).value()); }},
    {"a counter", "UPDATE mp_kills SET pvp = 9",
     [] { return std::to_string(getKillCounters(kPilot).value().pvp); }},
    {"a skill level", "UPDATE skills SET pvekillreward = 9",
     [] { return std::to_string(getSkills(kPilot).value().pvekillreward); }},
    {"the type", "UPDATE mp_chars SET skilltree = 'PLAYER_PVP'", [] { return getSkillTree(kPilot).value(); }},
    {"a skill cost", "UPDATE skills_settings SET lvl1 = 9 WHERE skillname = 'pvekillreward'",
     [] { return std::to_string(costForLevel(getSkillSettings("pvekillreward").value(), 1)); }},
};

TEST_F(ProgressCacheTest, AValueReadOnceIsKeptUntilForgotten) {
  for (const BehindCase& c : kBehind) {
    SCOPED_TRACE(c.what);
    forgetStoreCaches();
    exec("DELETE FROM mp_kills");
    exec("DELETE FROM skills");
    exec("DELETE FROM mp_chars");
    exec("INSERT INTO mp_kills (charfile, pvp, xp) VALUES ('pilot', 3, 700)");
    exec("INSERT INTO skills (charfile, pvekillreward) VALUES ('pilot', 2)");
    exec(
        "INSERT INTO mp_chars (charfile, mp_id, charname, skilltree) VALUES ('pilot', 'a', 'P', "
        "'PLAYER_PVE')");
    exec("UPDATE skills_settings SET lvl1 = 1000 WHERE skillname = 'pvekillreward'");
    // This first read fills the memory. For XP it gives "700", which must come back after the row
    // says 1, and "1" is read only once the memory is forgotten.
    const std::string before = c.read();
    exec(c.change);
    EXPECT_EQ(c.read(), before);
    forgetStoreCaches();
    EXPECT_NE(c.read(), before);
  }
}

// A selection reads the character anew (it may have been played on another
// server meanwhile); when that read fails, memory keeps what it had.
TEST_F(ProgressCacheTest, ASelectionReadsTheCharacterAgain) {
  exec("INSERT INTO mp_kills (charfile, pvp, xp) VALUES ('pilot', 3, 700)");
  EXPECT_EQ(getXp("pilot"), 700);
  exec("UPDATE mp_kills SET xp = 900, pvp = 4");
  // Still the old value, which proves that the next reading of 900 is due to the load and not to
  // getXp() itself.
  EXPECT_EQ(getXp("pilot"), 700);
  loadCharacterProgress("pilot");
  EXPECT_EQ(getXp("pilot"), 900);
  // The counters are renewed along with the XP, from 3 to 4.
  EXPECT_EQ(getKillCounters("pilot").value().pvp, 4);
  useClosedPort();
  // Cleared just before the failing load, so the last check covers that load alone: it must leave
  // the console silent.
  clearOutput();
  loadCharacterProgress("pilot");
  EXPECT_EQ(getXp("pilot"), 900);
  EXPECT_EQ(console(), "");
}

// The type is written again whenever the account's characters are synced
// (at log-in and when one is created): the type on record then comes from
// the character file, so the one in memory is read again.
TEST_F(ProgressCacheTest, TheCharacterIsReadWhenSelectedAndItsTypeAgainAfterTheAccountIsSynced) {
  auto server = std::make_unique<testing_support::SampleServer>();
  pointAtDatabase();
  SQLWriteBehind = true;
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
  pluginEnabled = true;
  sim::login(1, "alice");
  sim::createCharacter(1, L"Alice", "PLAYER_PVE");
  const std::string charfile = characterFileOf(L"Alice");
  // A value that the character file never holds, so the checks below can tell whether the type
  // came from the database row or from the file.
  exec("UPDATE mp_chars SET skilltree = 'stale' WHERE charfile = '" + charfile + "'");
  sim::selectCharacter(1, L"Alice");
  exec("INSERT INTO mp_kills (charfile, xp) VALUES ('" + charfile + "', 5000)");
  EXPECT_EQ(getXp(charfile), 0);  // read at the selection, before the row was there
  EXPECT_EQ(getSkillTree(charfile), "stale");

  // Only the character file changes here; the sync has to carry the new type over to what the
  // store serves.
  sim::character(L"Alice")->fileKeys.push_back({"SKILLTREE", "PLAYER_PVP"});
  syncAccountCharacters(1);  // as at the next log-in
  EXPECT_EQ(getSkillTree(charfile), "PLAYER_PVP");
  EXPECT_EQ(getXp(charfile), 0);  // the rest stays in memory
  // Plugin and host are cleared before the sample server goes, the same order as in
  // SkillPurchaseInEveryMode::TearDown().
  resetPluginKeepingGameData();
  sim::pluginHost().clear();
  server.reset();
}

TEST_F(ProgressCacheTest, ANewReadingOfTheCostsReplacesThemUnlessTheMemoryWasForgottenMeanwhile) {
  // Asks the store anew at every call, so each check sees what memory holds at that moment.
  const auto cost = [] { return costForLevel(getSkillSettings("tradecreditsboost").value(), 2); };
  exec("UPDATE skills_settings SET lvl2 = 10 WHERE skillname = 'tradecreditsboost'");
  EXPECT_EQ(cost(), 10);
  EXPECT_THROW(getSkillSettings("flying"), SkillNotFound);

  exec("UPDATE skills_settings SET lvl2 = 20 WHERE skillname = 'tradecreditsboost'");
  exec("INSERT INTO skills_settings (skillname, lvl1) VALUES ('flying', 5)");
  // Queues a reading of the costs; settling lets it finish. The caches are not forgotten in
  // between, so 20 in place of 10 can only come from this reading, and "flying", refused above, is
  // now known.
  refreshSkillCosts();
  settleWriteBehind();
  EXPECT_EQ(cost(), 20);
  EXPECT_EQ(costForLevel(getSkillSettings("flying").value(), 1), 5);

  // Queued before the rows change, so it may read the old cost 20 and the "flying" row. Forgetting
  // the caches before settling must make that result void: if it were still stored, the cost would
  // be 20 and "flying" would be found.
  refreshSkillCosts();
  exec("UPDATE skills_settings SET lvl2 = 30 WHERE skillname = 'tradecreditsboost'");
  exec("DELETE FROM skills_settings WHERE skillname = 'flying'");
  forgetStoreCaches();
  settleWriteBehind();
  EXPECT_EQ(cost(), 30);
  EXPECT_THROW(getSkillSettings("flying"), SkillNotFound);
  EXPECT_EQ(console(), "");
}

// The four skills as "/skill" buys them from 5000 XP, and refuses them at 100.
const struct {
  const wchar_t* command;
  int cost;
  const char* bought;
  // Replies are compared whole, so spacing counts: the first two skills write "1000 XP" and "2500
  // XP", the last two "1000XP" and "2500XP".
  const char* refused;
  // The skills half of storedRows() after the purchase, also used as the trace label.
  const char* row;
} kPurchases[] = {
    {L"/skill PVE1", 1000, "Skill 'Trade Credits Boost' upgraded to level 1.",
     "Not enough XP to level up. Required: 1000 XP, Available: 100 XP.", "1 | 0 | 0 | 0"},
    {L"/skill PVE2", 2500, "Skill 'Trade AutoWaypoint' Enabled.",
     "Not enough XP to activate. Required: 2500 XP, Available: 100 XP.", "0 | 1 | 0 | 0"},
    {L"/skill PVE3", 1000, "Skill 'PVE Kill Reward Boost' upgraded to level 1.",
     "Not enough XP to level up. Required: 1000XP, Available: 100XP.", "0 | 0 | 1 | 0"},
    {L"/skill PVE4", 2500, "Skill 'Waypoint Bot' upgraded to level 1.",
     "Not enough XP to level up. Required: 2500XP, Available: 100XP.", "0 | 0 | 0 | 1"},
};

class SkillPurchaseInEveryMode : public ProgressCacheTest,
                                 public ::testing::WithParamInterface<ConnectionModeCase> {
 protected:
  void SetUp() override {
    ProgressCacheTest::SetUp();
    server_ = std::make_unique<testing_support::SampleServer>();
    pointAtDatabase();
    // Applied after ProgressCacheTest::SetUp(), which turns write-behind on, so that the settings
    // of the mode under test have the last word.
    useConnectionMode(GetParam());
    sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
    pluginEnabled = true;
    testing_support::SampleServer::play(1, "alice", L"Alice");
    charfile_ = characterFileOf(L"Alice");
  }
  void TearDown() override {
    // Pending writes finish while plugin and server still exist; the base class settles again only
    // after both are gone.
    settleWriteBehind();
    resetPluginKeepingGameData();
    sim::pluginHost().clear();
    server_.reset();
    ProgressCacheTest::TearDown();
  }
  Lines say(const std::wstring& line) {
    // Drops earlier output so that the lines returned belong to this command; the test compares
    // the full list.
    clearOutput();
    sim::say(1, line, 0x10001);
    return testing_support::SampleServer::chat(1);
  }
  // Gives Alice `xp` and no skills, behind the plugin's back.
  void startWith(int xp) {
    // A write left from the previous purchase would otherwise land on top of the new rows.
    settleWriteBehind();
    exec("DELETE FROM skills");
    exec("DELETE FROM mp_kills");
    exec("INSERT INTO mp_kills (charfile, xp) VALUES ('" + charfile_ + "', " + std::to_string(xp) + ")");
    // Comes last, so the next read finds the rows just inserted and not the previous purchase's
    // result.
    forgetStoreCaches();
  }

  std::unique_ptr<testing_support::SampleServer> server_;
  std::string charfile_;
};

TEST_P(SkillPurchaseInEveryMode, RepliesAndRowsAreTheSame) {
  for (const auto& purchase : kPurchases) {
    SCOPED_TRACE(purchase.row);
    startWith(5000);
    EXPECT_EQ(say(purchase.command), (Lines{purchase.bought}));
    const std::string xpLeft = std::to_string(5000 - purchase.cost);
    EXPECT_EQ(say(L"/skill").front(), "Current XP: " + xpLeft);
    // Checks the database as well as the reply. For PVE2, 5000 - 2500 leaves "0 | 0 | 0 | 0 | 2500
    // / 0 | 1 | 0 | 0".
    EXPECT_EQ(storedRows(charfile_), "0 | 0 | 0 | 0 | " + xpLeft + " / " + purchase.row);

    startWith(100);
    EXPECT_EQ(say(purchase.command), (Lines{purchase.refused}));
    // A refusal must take no XP and grant no level; a skill row that was never written reads as
    // zeros too.
    EXPECT_EQ(storedRows(charfile_), "0 | 0 | 0 | 0 | 100 / 0 | 0 | 0 | 0");
    EXPECT_EQ(console(), "");
  }
}

// Repeats the whole purchase table once per connection mode, with the same expected replies and
// rows for each.
INSTANTIATE_TEST_SUITE_P(Modes, SkillPurchaseInEveryMode, allConnectionModes(), connectionModeCaseName);

}  // namespace
