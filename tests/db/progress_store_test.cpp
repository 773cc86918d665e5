// The progress store: counters, experience points and skills, in each of the
// three connection modes (in write-behind mode the rows are read once the
// queue has run).
#include <gtest/gtest.h>

#include <stdexcept>

#include "connection_modes.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "db_test.h"

namespace {

// Runs each store call against a real database and compares rows, return values and printed output
// with fixed values. A TEST_P body runs once per connection mode: SetUp picks the mode after the
// base fixture is up and empties the store caches, so nothing cached earlier can answer a read. In
// write-behind mode a write may still be queued when its call returns, so the queue is settled
// before a table is read with plain SQL. Reads through the store functions are expected to see
// such writes without settling.
class ProgressStoreTest : public DbTest, public ::testing::WithParamInterface<ConnectionModeCase> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    useConnectionMode(GetParam());
    forgetStoreCaches();
  }
  // The queue is drained while the base fixture is still up, so no write of this test runs during
  // a later one.
  void TearDown() override {
    settleWriteBehind();
    forgetStoreCaches();
    DbTest::TearDown();
  }
};

// A refused write, reported as the write runs.
using ProgressStoreRefusalTest = DbTest;

// Settles the queue first, then returns the row with its columns joined by " | " in the order of
// the SELECT. For example "1 | 0 | 1 | 0 | 250" is one PvE kill, one PvP death and 250 XP.
std::string killsRow(const DbTest& test, const std::string& charfile) {
  settleWriteBehind();
  return test.value("SELECT pve, pvp, pvp_deaths, pve_deaths, xp FROM mp_kills WHERE charfile = '" +
                    charfile + "'");
}

// Each case has a charfile of its own, pilot0 to pilot3, so the first bump has to insert the row
// and the second has to update it. The final count of 4 shows that no second bump added another
// row.
TEST_P(ProgressStoreTest, EachCounterCreatesTheRowAndThenCounts) {
  static const struct {
    WriteOutcome (*bump)(const std::string&);
    const char* once;
    const char* twice;
  } cases[] = {
      {addPveKill, "1 | 0 | 0 | 0 | 0", "2 | 0 | 0 | 0 | 0"},
      {addPvpKill, "0 | 1 | 0 | 0 | 0", "0 | 2 | 0 | 0 | 0"},
      {addPvpDeath, "0 | 0 | 1 | 0 | 0", "0 | 0 | 2 | 0 | 0"},
      {addPveDeath, "0 | 0 | 0 | 1 | 0", "0 | 0 | 0 | 2 | 0"},
  };
  int index = 0;
  for (const auto& c : cases) {
    const std::string charfile = "pilot" + std::to_string(index++);
    SCOPED_TRACE(charfile);
    c.bump(charfile);
    EXPECT_EQ(killsRow(*this, charfile), c.once);
    c.bump(charfile);
    EXPECT_EQ(killsRow(*this, charfile), c.twice);
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_kills"), "4");
  EXPECT_EQ(console(), "");
}

// Here the row already exists through addXp, so both counters take the update path, which must
// keep the 250.
TEST_P(ProgressStoreTest, CountersLeaveTheXpAlone) {
  addXp("pilot", 250);
  addPveKill("pilot");
  addPvpDeath("pilot");
  EXPECT_EQ(killsRow(*this, "pilot"), "1 | 0 | 1 | 0 | 250");
}

TEST_P(ProgressStoreTest, AddXpCreatesTheRowWithThatXpAndAddsUp) {
  addXp("pilot", 1000);
  EXPECT_EQ(killsRow(*this, "pilot"), "0 | 0 | 0 | 0 | 1000");
  addXp("pilot", 500);
  // Read without settling: in write-behind mode the 500 may still be queued, and getXp must count
  // it all the same.
  EXPECT_EQ(getXp("pilot"), 1500);
}

TEST_P(ProgressStoreTest, SubtractXpNeverGoesBelowZero) {
  static const struct {
    const char* setup;
    int32_t amount;
    const char* row;
  } cases[] = {
      {"INSERT INTO mp_kills (charfile, xp) VALUES ('pilot', 300)", 500, "0 | 0 | 0 | 0 | 0"},
      {"INSERT INTO mp_kills (charfile, xp) VALUES ('pilot', 300)", 100, "0 | 0 | 0 | 0 | 200"},
      {"INSERT INTO mp_kills (charfile, pve, xp) VALUES ('pilot', 4, 300)", 300, "4 | 0 | 0 | 0 | 0"},
      {"", 500, "0 | 0 | 0 | 0 | 0"},  // no row: a new one with 0 XP
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    // killsRow settled the queue at the end of the case before, so no late write can bring the row
    // back after this delete. Every case then starts from an empty table: 300 - 500 stops at 0,
    // 300 - 100 leaves 200, and 300 - 300 gives 0 with the 4 PvE kills kept.
    exec("DELETE FROM mp_kills");
    if (*c.setup) exec(c.setup);
    subtractXp("pilot", c.amount);
    EXPECT_EQ(killsRow(*this, "pilot"), c.row);
  }
}

// 9,000,000,000 is above 4,294,967,295, so it fits neither a signed nor an unsigned 32-bit
// integer. The count of 1 shows that reading an unknown character adds no row.
TEST_P(ProgressStoreTest, XpIsReadAsSigned64Bit) {
  exec("INSERT INTO mp_kills (charfile, xp) VALUES ('rich', 9000000000)");
  EXPECT_EQ(getXp("rich"), 9'000'000'000LL);
  EXPECT_EQ(getXp("nobody"), 0);
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_kills"), "1");
  EXPECT_EQ(console(), "");
}

TEST_P(ProgressStoreTest, SkillTreeIsTheStoredTypeOrEmpty) {
  exec("INSERT INTO mp_chars (charfile, mp_id, charname, skilltree) VALUES ('f1', 'a', 'One', 'PLAYER_PVP')");
  EXPECT_EQ(getSkillTree("f1"), "PLAYER_PVP");
  EXPECT_EQ(getSkillTree("f2"), "");
  EXPECT_EQ(console(), "");
}

// A missing row is a successful read: the result holds a value with all levels at 0. Only a
// database error leaves it without one.
TEST_P(ProgressStoreTest, SkillsWithoutARowAreZeroAndCreateNone) {
  const SkillLevels levels = getSkills("pilot").value();
  EXPECT_EQ(levels.charfile, "pilot");
  EXPECT_EQ(levels.tradecreditsboost, 0);
  EXPECT_EQ(levels.autotradewaypoint, 0);
  EXPECT_EQ(levels.pvekillreward, 0);
  EXPECT_EQ(levels.waypointbot, 0);
  EXPECT_EQ(value("SELECT COUNT(*) FROM skills"), "0");
}

TEST_P(ProgressStoreTest, SaveSkillsInsertsThenUpdates) {
  saveSkills({"pilot", 1, 0, 2, 1});
  settleWriteBehind();
  EXPECT_EQ(
      sql("SELECT charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills"),
      std::vector<std::string>{"pilot | 1 | 0 | 2 | 1"});
  // Same charfile, new levels. The SELECT below has no WHERE, so a second row in place of an
  // update would show up in the list.
  saveSkills({"pilot", 3, 1, 2, 1});
  settleWriteBehind();
  EXPECT_EQ(
      sql("SELECT charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills"),
      std::vector<std::string>{"pilot | 3 | 1 | 2 | 1"});
  const SkillLevels read = getSkills("pilot").value();
  EXPECT_EQ(read.tradecreditsboost, 3);
  EXPECT_EQ(read.autotradewaypoint, 1);
  EXPECT_EQ(read.pvekillreward, 2);
  EXPECT_EQ(read.waypointbot, 1);
}

// Runs outside the connection modes. The console is read straight after saveSkills with no
// settling, so the insert must have been tried within the call.
TEST_F(ProgressStoreRefusalTest, SaveSkillsFailingInsertReportsAndWritesNothing) {
  refuseRow("skills", "charfile", "Boom");
  saveSkills({"Boom", 1, 1, 1, 1});
  EXPECT_EQ(console(), "SQLException: refused Boom\n");
  EXPECT_EQ(value("SELECT COUNT(*) FROM skills"), "0");
}

TEST_P(ProgressStoreTest, SkillSettingsAreReadFromTheSeed) {
  exec(
      "INSERT INTO skills_settings (skillname, lvl1, lvl2, lvl3, lvl4, lvl5, lvl6, lvl7, lvl8, lvl9, lvl10, "
      "required_skill) VALUES ('testskill', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'tradecreditsboost')");
  const SkillSettings settings = getSkillSettings("testskill").value();
  EXPECT_EQ(settings.skillname, "testskill");
  EXPECT_EQ(settings.requiredSkill, "tradecreditsboost");
  // The row above costs n at level n, so a column read into the wrong level shows up at once.
  for (int32_t level = 1; level <= 10; ++level) EXPECT_EQ(costForLevel(settings, level), level);
  // These four rows are not inserted here; they must come with the schema's seed, with a price
  // above 0 for level 1.
  for (const char* key : {"tradecreditsboost", "autotradewaypoint", "pvekillreward", "waypointbot"}) {
    EXPECT_GT(costForLevel(getSkillSettings(key).value(), 1), 0) << key;
  }
}

TEST_P(ProgressStoreTest, MissingSkillRaisesSkillNotFound) {
  // Handlers are tried in order, so a SkillNotFound derived from SQLException would land in the
  // first one and fail. The test therefore also holds the two types apart.
  try {
    getSkillSettings("flying").value();
    FAIL() << "no error raised";
  } catch (const sql::SQLException&) {
    FAIL() << "a database error instead of the missing skill";
  } catch (const SkillNotFound& error) {  // known by its type at the callback boundary
    EXPECT_STREQ(error.what(), "Skill not found: flying");
  }
  EXPECT_EQ(standardError(), "");
  EXPECT_EQ(console(), "");
}

// levelCost[0] belongs to level 1, so index i holds 100 * (i + 1): level 2 costs 200 and level 10
// costs 1000. INT32_MIN is the case where subtracting 1 before the range check would overflow.
TEST(CostForLevelTest, LevelsOutsideOneToTenCostNothing) {
  SkillSettings settings;
  for (size_t i = 0; i < settings.levelCost.size(); ++i)
    settings.levelCost[i] = static_cast<int32_t>(100 * (i + 1));
  static const struct {
    int32_t level;
    int32_t cost;
  } cases[] = {{1, 100}, {2, 200}, {10, 1000}, {0, 0}, {-1, 0}, {11, 0}, {INT32_MIN, 0}, {INT32_MAX, 0}};
  for (const auto& c : cases) EXPECT_EQ(costForLevel(settings, c.level), c.cost) << c.level;
}

// The two skill reads pass a database error on to the caller after writing
// it to the standard error stream, not the console.
TEST_P(ProgressStoreTest, SkillReadsWriteDatabaseErrorsToStandardErrorAndFail) {
  static const struct {
    const char* name;
    bool (*read)();  // whether it gave a value
  } cases[] = {
      {"getSkills", [] { return getSkills("pilot").has_value(); }},
      {"getSkillSettings", [] { return getSkillSettings("tradecreditsboost").has_value(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first failure is in connecting, the second in the query, with the server reachable but
    // the tables gone. Both must leave the result without a value.
    useClosedPort();
    clearOutput();
    EXPECT_FALSE(c.read());
    // rfind with position 0 matches only at the start, so this is a "begins with" check.
    EXPECT_EQ(standardError().rfind("SQL Exception: Can't connect to server on '127.0.0.1'", 0), 0u)
        << standardError();
    EXPECT_EQ(standardError().back(), '\n');
    EXPECT_EQ(occurrences(standardError(), "SQL Exception: "), 1);
    EXPECT_EQ(console(), "");

    pointAtDatabase();
    // The names must be restored before the next case and later tests use them. The checks in
    // between are EXPECT and not ASSERT, so a failed one does not skip the rename back.
    exec("RENAME TABLE skills TO skills_away, skills_settings TO skills_settings_away");
    clearOutput();
    EXPECT_FALSE(c.read());
    EXPECT_NE(standardError().find("doesn't exist"), std::string::npos) << standardError();
    exec("RENAME TABLE skills_away TO skills, skills_settings_away TO skills_settings");
  }
}

TEST_P(ProgressStoreTest, NonAsciiCharacterFilesRoundTrip) {
  // C3 A4 is one letter, a with an umlaut. The quote and the backslash after it would both break
  // an SQL string literal if they were not escaped.
  const std::string charfile = "j\xC3\xA4ger'\\";  // UTF-8
  addXp(charfile, 7);
  addPveKill(charfile);
  saveSkills({charfile, 2, 0, 0, 0});
  EXPECT_EQ(getXp(charfile), 7);
  EXPECT_EQ(getSkills(charfile).value().tradecreditsboost, 2);
  settleWriteBehind();
  EXPECT_EQ(value("SELECT charfile FROM mp_kills"), "j\xC3\xA4ger'\\");
  // A collation that ignores accents would find the row above here and give 7.
  EXPECT_EQ(getXp("jager'\\"), 0);  // compared exactly, not folded
}

// The TEST_P bodies run only through this instantiation, once for each mode.
INSTANTIATE_TEST_SUITE_P(Modes, ProgressStoreTest, allConnectionModes(), connectionModeCaseName);

}  // namespace
