// The ledger store: rows as written, long texts cut to the columns, and the
// last lines of one character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ledger.h"
#include "db/ledger_store.h"
#include "db_test.h"
#include "store_modes.h"

namespace {

using LedgerStoreTest = DbTest;
// The cases every connection mode passes alike.
class LedgerStoreModes : public StoreModesTest {};

// Appends whole copies, so the result holds `times` characters but times * character.size() bytes:
// 300 copies of a four-byte character are 1200 bytes.
std::string repeated(const std::string& character, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += character;
  return text;
}

// A cut that counted bytes would fail here: 255 bytes hold just 85 three-byte characters and could
// end inside a four-byte one. CHAR_LENGTH counts characters, so each case must give 255 whatever
// the byte width.
TEST_P(LedgerStoreModes, LongNamesAndDetailsAreCutAfterWholeCharacters) {
  static const struct {
    const char* what;
    const char* character;  // UTF-8, one character of 1 to 4 bytes
  } cases[] = {{"one byte", "a"},
               {"two bytes", "\xC3\xA4"},
               {"three bytes", "\xE2\x82\xAC"},
               {"four bytes", "\xF0\x9F\x9A\x80"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The queries below have no WHERE, so the table may hold the row of this case alone.
    sql("DELETE FROM vexa_ledger");
    const std::string text = repeated(c.character, 300);
    EXPECT_TRUE(kept(addLedgerLine("f1", text, "trade reward", 5, 0, text)));
    EXPECT_EQ(value("SELECT CHAR_LENGTH(charname) FROM vexa_ledger"), "255");
    EXPECT_EQ(value("SELECT detail FROM vexa_ledger"), repeated(c.character, 255));
    // The cut is silent: a shortened text is a kept row, not a database error.
    EXPECT_EQ(console(), "");
  }
}

TEST_P(LedgerStoreModes, TheLastLinesOfACharacterComeOldestFirst) {
  // The rows of f1 and f2 alternate, so a read that ignored the character file would mix Two's
  // lines in. The xp of f1 doubles as a sequence number.
  for (int i = 1; i <= 5; ++i) {
    addLedgerLine("f1", "One", "xp grant", 0, i, "line " + std::to_string(i));
    addLedgerLine("f2", "Two", "area tax", -i, 0, "");
  }
  // With xp 1 to 5 stored, a count of 3 must select the newest three and return them as 3, 4, 5; a
  // count of 10 exceeds the rows and gives all five.
  static const struct {
    int32_t count;
    std::vector<int64_t> xp;
  } cases[] = {{3, {3, 4, 5}}, {1, {5}}, {10, {1, 2, 3, 4, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const auto lines = lastLedgerLines("f1", c.count);
    ASSERT_TRUE(lines);
    std::vector<int64_t> xp;
    for (const LedgerLine& line : *lines) {
      xp.push_back(line.xp);
      EXPECT_EQ(line.kind, "xp grant");
      EXPECT_EQ(line.credits, 0);
      EXPECT_EQ(line.detail, "line " + std::to_string(line.xp));
      // The time depends on when the test runs, so its length alone is compared.
      EXPECT_EQ(line.time.size(), std::string("2026-01-01 00:00:00").size()) << line.time;
    }
    EXPECT_EQ(xp, c.xp);
  }
  // A character without lines gives an empty list, unlike a failed read, which gives no list at
  // all.
  EXPECT_EQ(lastLedgerLines("f3", 20)->size(), 0u);
  EXPECT_EQ(console(), "");
}

TEST_P(LedgerStoreModes, RowsWrittenTogetherAreAllKeptInTheirOrder) {
  // The sizes sit around the limit of one statement: a single row, exactly one full statement, one
  // row over, and two full statements with three rows left.
  for (const std::size_t count : {std::size_t{1}, kLedgerRowsPerStatement, kLedgerRowsPerStatement + 1,
                                  2 * kLedgerRowsPerStatement + 3}) {
    SCOPED_TRACE(count);
    sql("DELETE FROM vexa_ledger");
    std::vector<LedgerRow> rows;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < count; ++i) {
      // The index goes into both xp and detail, so reading by id shows a lost, doubled or swapped
      // row.
      rows.push_back({"f1", "One", "xp grant", 0, static_cast<int64_t>(i), "line " + std::to_string(i)});
      expected.push_back(std::to_string(i) + " | line " + std::to_string(i));
    }
    EXPECT_TRUE(kept(addLedgerLines(rows)));
    EXPECT_EQ(sql("SELECT xp, detail FROM vexa_ledger ORDER BY id"), expected);
  }
  EXPECT_EQ(console(), "");
}

TEST_F(LedgerStoreTest, AWriteOrReadTheDatabaseRefusesIsReported) {
  sql("DROP TABLE vexa_ledger");
  EXPECT_EQ(addLedgerLine("f1", "One", "xp grant", 0, 1, ""), WriteOutcome::refused);
  EXPECT_FALSE(lastLedgerLines("f1", 20));
  EXPECT_NE(console().find("SQLException: "), std::string::npos) << console();
}

TEST_F(LedgerStoreTest, AReducedPaymentCountsForTheRewardFirst) {
  ledgerEnabled = true;
  // The payment fills the reward up to 1000 and the rest is bonus: 1200 gives 1000 and 200, while
  // 400 gives a reward row of 400. A share of zero writes no row.
  static const struct {
    const char* what;
    int64_t paid;
    std::vector<std::string> rows;
  } cases[] = {
      {"all paid", 1500, {"trade reward | 1000", "trade bonus | 500"}},
      {"part of the bonus kept back", 1200, {"trade reward | 1000", "trade bonus | 200"}},
      {"just the reward", 1000, {"trade reward | 1000"}},
      {"part of the reward kept back", 400, {"trade reward | 400"}},
      {"nothing paid", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sql("DELETE FROM vexa_ledger");
    recordRewardPaid("f1", L"One", LedgerKind::TradeReward, LedgerKind::TradeBonus, c.paid, 1000, "T1");
    EXPECT_EQ(sql("SELECT kind, credits FROM vexa_ledger ORDER BY id"), c.rows);
  }
}

TEST_F(LedgerStoreTest, XpIsRecordedOnlyOnceStoredAndOnlyWhileTheLedgerIsOn) {
  static const struct {
    const char* what;
    bool ledgerOn;
    bool refused;
    bool granted;
    const char* rows;
  } cases[] = {
      {"granted", true, false, true, "1"},
      {"refused by the store", true, true, false, "0"},
      {"ledger off", false, false, true, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sql("DELETE FROM vexa_ledger");
    // The refusal is a trigger that outlives its case; left in place, it would also refuse the XP
    // of the "ledger off" case, which must be granted.
    sql("DROP TRIGGER IF EXISTS refuse_mp_kills_INSERT");
    if (c.refused) refuseRow("mp_kills", "charfile", "f1");
    ledgerEnabled = c.ledgerOn;
    // The result tells whether the XP was stored, not whether a ledger line was written: with the
    // ledger off it is still true, with no row.
    EXPECT_EQ(grantXp("f1", L"One", 50, "npc kill"), c.granted);
    EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_ledger WHERE kind = 'xp grant' AND xp = 50"), c.rows);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LedgerStoreModes, ::testing::ValuesIn(kStoreModes), storeModeName);

}  // namespace
