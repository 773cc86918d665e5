// The store operations behind the admin commands: XP and skill levels set by
// an operator, the bounty list and its clearing, the area tax, and the
// character summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "db/bounty_store.h"
#include "db/character_summary.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "db_test.h"

namespace {

using AdminStoreTest = DbTest;

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

// The sums stop at the limits instead of wrapping: 300 - 500 gives 0, 1000 + kMost stays kMost,
// and -5 - kMost, which lies below the 64-bit range itself, gives 0. setXp puts the amount in
// place of the stored XP.
TEST_F(AdminStoreTest, XpChangesStayWithin0AndThe64BitRange) {
  static const struct {
    const char* stored;  // the XP before; nullptr: no row
    bool relative;       // changeXp, else setXp
    int64_t amount;
    int64_t before, after;
  } cases[] = {
      {"300", true, -500, 300, 0},
      {"300", true, -100, 300, 200},
      {"300", true, 700, 300, 1000},
      {nullptr, true, 500, 0, 500},
      {nullptr, true, -500, 0, 0},
      {"1000", true, kMost, 1000, kMost},
      {"9223372036854775807", true, 1, kMost, kMost},
      {"-5", true, -kMost, -5, 0},
      {"1000", false, 42, 1000, 42},
      {nullptr, false, 0, 0, 0},
      {"7", false, kMost, 7, kMost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "no row") + (c.relative ? " by " : " set ") +
                 std::to_string(c.amount));
    // The cases share one charfile, so the table is emptied first; otherwise a nullptr case would
    // find the row of the case before it.
    exec("DELETE FROM mp_kills");
    if (c.stored)
      exec(std::string("INSERT INTO mp_kills (charfile, pve, xp) VALUES ('pilot', 3, ") + c.stored + ")");
    const std::optional<XpUpdate> update =
        c.relative ? changeXp("pilot", c.amount) : setXp("pilot", c.amount);
    ASSERT_TRUE(update);
    // `before` is the stored XP as it was, even when negative as in the -5 case, and 0 when there
    // was no row.
    EXPECT_EQ(update->before, c.before);
    EXPECT_EQ(update->after, c.after);
    EXPECT_EQ(value("SELECT xp FROM mp_kills WHERE charfile = 'pilot'"), std::to_string(c.after));
    // The write may touch xp alone: a pve of 3 stays, and a row created by the call starts with 0.
    EXPECT_EQ(value("SELECT pve FROM mp_kills WHERE charfile = 'pilot'"), c.stored ? "3" : "0");
  }
  EXPECT_EQ(console(), "");
}

TEST_F(AdminStoreTest, RefusedXpWriteChangesNothing) {
  exec("INSERT INTO mp_kills (charfile, xp) VALUES ('pilot', 300)");
  refuseRow("mp_kills", "charfile", "pilot", "UPDATE");
  // An empty result tells the caller that nothing was written; a pair of numbers here would report
  // XP that the table does not hold.
  EXPECT_FALSE(changeXp("pilot", 100));
  EXPECT_FALSE(setXp("pilot", 5));
  EXPECT_EQ(value("SELECT xp FROM mp_kills"), "300");
  EXPECT_EQ(occurrences(console(), "SQLException: refused pilot"), 2);
}

TEST_F(AdminStoreTest, SkillLevelCreatesTheRowOnceAndKeepsTheOtherLevels) {
  // The result is the level before the call, and a character without a row counts as level 0.
  EXPECT_EQ(setSkillLevel("pilot", SkillColumn::pvekillreward, 4), 0);
  EXPECT_EQ(sql("SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills"),
            std::vector<std::string>{"0 | 0 | 4 | 0"});
  // The same level again changes no column: still one row.
  EXPECT_EQ(setSkillLevel("pilot", SkillColumn::pvekillreward, 4), 4);
  // Each column has its own old level: waypointbot starts from 0 although the row exists, while
  // the last call gets back the 4 that pvekillreward still holds.
  EXPECT_EQ(setSkillLevel("pilot", SkillColumn::waypointbot, 1), 0);
  EXPECT_EQ(setSkillLevel("pilot", SkillColumn::tradecreditsboost, 10), 0);
  EXPECT_EQ(setSkillLevel("pilot", SkillColumn::autotradewaypoint, 1), 0);
  EXPECT_EQ(setSkillLevel("pilot", SkillColumn::pvekillreward, 0), 4);
  EXPECT_EQ(sql("SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills"),
            std::vector<std::string>{"10 | 1 | 0 | 1"});
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_kills"), "0");  // no XP involved
  EXPECT_EQ(console(), "");
}

TEST_F(AdminStoreTest, BountySumsAreWholeAndByName) {
  // Zed goes in first, so Anna in front shows an order by name; 5'000'000'000 exceeds 32 bits and
  // must come back uncut.
  addBounty("f2", "Zed", 5'000'000'000);
  addBounty("f1", "Anna", 10);
  const auto sums = listBountySums();
  ASSERT_TRUE(sums);
  ASSERT_EQ(sums->size(), 2u);
  EXPECT_EQ((*sums)[0].charname, "Anna");
  EXPECT_EQ((*sums)[0].charfile, "f1");
  EXPECT_EQ((*sums)[1].credits, 5'000'000'000);
}

TEST_F(AdminStoreTest, ClearingABountyRemovesOnlyThatOne) {
  addBounty("f1", "Anna", 700);
  addBounty("f2", "Bert", 20);
  const ClearedBounty cleared = clearBounty("f1").value();
  EXPECT_TRUE(cleared.found);
  EXPECT_EQ(cleared.credits, 700);
  EXPECT_EQ(sql("SELECT charfile FROM bountyhunt"), std::vector<std::string>{"f2"});
  // A bounty that is already gone is an answer with `found` false, not a missing result, and
  // writes no error to the console.
  const ClearedBounty again = clearBounty("f1").value();
  EXPECT_FALSE(again.found);
  EXPECT_EQ(console(), "");
}

TEST_F(AdminStoreTest, TaxIsStoredAsItsNumberAndCreatesAMissingRow) {
  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (7, 'Seven', '15')");
  static const struct {
    uint32_t system;
    int64_t tax;
    const char* row;
  } cases[] = {
      {7, 5000, "Seven | 5000"},
      {7, 0, "Seven | 0"},
      {8, kMost, "Eight | 9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // The name serves a new row only: system 7 keeps Seven although Eight is passed, while system
    // 8 has no row before its call and is created as Eight.
    EXPECT_TRUE(kept(setSystemTax(c.system, "Eight", c.tax)));
    EXPECT_EQ(value("SELECT nickname, tax FROM vexa_systems WHERE system_id = " + std::to_string(c.system)),
              c.row);
    EXPECT_EQ(getSystemTax(c.system), c.tax);
  }
  EXPECT_EQ(console(), "");
}

TEST_F(AdminStoreTest, SummaryReadsEveryTableOfTheCharacter) {
  exec("INSERT INTO mp_ids (id_name, discord_account) VALUES ('acc', 'anna#1')");
  exec(
      "INSERT INTO mp_chars (charfile, mp_id, charname, credits, skilltree) "
      "VALUES ('f1', 'acc', 'Anna', 1234, 'PLAYER_PVP'), ('f2', 'nobody', 'Bert', 5, '')");
  // The four counts differ so that a mix-up of two columns would show, and the XP of 9000000000
  // does not fit 32 bits.
  exec(
      "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES ('f1', 1, 2, 3, 4, "
      "9000000000)");
  exec(
      "INSERT INTO skills (charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot) "
      "VALUES ('f1', 3, 1, 2, 0)");
  addBounty("f1", "Anna", 800);

  const auto anna = readCharacterSummary("f1");
  ASSERT_TRUE(anna);
  EXPECT_TRUE(anna->listed);
  EXPECT_EQ(anna->skilltree, "PLAYER_PVP");
  EXPECT_EQ(anna->account, "acc");
  EXPECT_EQ(anna->discordAccount, "anna#1");
  EXPECT_EQ(anna->credits, 1234);
  EXPECT_EQ(anna->pveKills, 1);
  EXPECT_EQ(anna->pvpKills, 2);
  EXPECT_EQ(anna->pvpDeaths, 3);
  EXPECT_EQ(anna->pveDeaths, 4);
  EXPECT_EQ(anna->xp, 9'000'000'000);
  EXPECT_EQ(anna->skills.tradecreditsboost, 3);
  EXPECT_EQ(anna->skills.autotradewaypoint, 1);
  EXPECT_EQ(anna->skills.pvekillreward, 2);
  EXPECT_EQ(anna->bounty, 800);

  const auto bert = readCharacterSummary("f2");  // an account without mp_ids row, nothing else
  ASSERT_TRUE(bert);
  EXPECT_TRUE(bert->listed);
  EXPECT_EQ(bert->discordAccount, "");
  EXPECT_EQ(bert->xp, 0);
  // No bounty is an empty optional, while missing XP reads as 0.
  EXPECT_FALSE(bert->bounty);

  // A charfile without a row in mp_chars still gets an answer, with `listed` false; an empty
  // result is something else, which the ASSERT rules out.
  const auto unknown = readCharacterSummary("f9");
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->listed);
  EXPECT_EQ(console(), "");
}

}  // namespace
