// The economy report's measures and flags on small made-up ledgers: each
// flag raised by its pattern and not by the honest look-alike next to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "economy.h"
#include "flags.h"
#include "ledger_rows.h"

namespace {

using report::LedgerRow;

// Builds a ledger line of one fixed day. The file name is derived from the character's name, so
// equal names are one character and different names are different ones.
LedgerRow row(const std::string& at, const std::string& name, const std::string& kind, int64_t credits,
              int64_t xp, const std::string& detail) {
  return {"2027-01-02 " + at, "file_" + name, name, kind, credits, xp, detail};
}

// Five honest traders, each paid twice in two hours.
std::vector<LedgerRow> honestTraders() {
  // This is the crowd the outliers are measured against. Each trader has lines in two clock hours
  // and earns the same reward in both, so the hourly rates are 9000 to 15000 with a median of
  // 12000. The two payments lie 90 minutes apart, too far for the fast trade flag.
  std::vector<LedgerRow> rows;
  const int rewards[] = {9000, 12000, 15000, 11000, 14000};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Honest" + std::to_string(i);
    rows.push_back(row("10:0" + std::to_string(i) + ":00", name, "trade reward", rewards[i], 0, "10 x to B"));
    rows.push_back(row("11:3" + std::to_string(i) + ":00", name, "trade reward", rewards[i], 0, "10 x to C"));
  }
  return rows;
}

// Runs all the flags but returns only the names under the one asked for, joined in report order; a
// pair contributes both its names. The rows are taken by value because they are sorted here.
std::vector<std::string> flagged(std::vector<LedgerRow> rows, const std::string& what,
                                 const report::FlagRules& rules = {}) {
  // The cases append their rows after the honest traders, so time order has to be restored before
  // flagsOf sees them. The times have a fixed width, so comparing text compares time, and the
  // stable sort keeps lines of the same second as the case wrote them.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LedgerRow& a, const LedgerRow& b) { return a.at < b.at; });
  std::vector<std::string> names;
  for (const report::Flag& flag : report::flagsOf(rows, {}, rules))
    if (flag.what == what)
      for (const std::string& name : flag.names) names.push_back(name);
  return names;
}

// The expected names are the full answer in order, so a look-alike that is flagged fails the case
// as surely as a culprit that is missed. A case that gives no adminAbove leaves it at 0, which
// turns the judging of admin changes off.
struct FlagCase {
  const char* name;
  const char* what;
  std::vector<LedgerRow> extra;
  std::vector<std::string> expected;
  int64_t adminAbove = 0;  // the rules' size of admin changes
};

class ReportFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(ReportFlags, FlagsThePatternAndNotItsHonestLookAlike) {
  // The traders are part of every case because an outlier needs others to stand out from. Rich
  // earns 400000 in his single hour, while Good's 30000 is 2.5 times their median of 12000 and
  // must pass.
  std::vector<LedgerRow> rows = honestTraders();
  rows.insert(rows.end(), GetParam().extra.begin(), GetParam().extra.end());
  report::FlagRules rules;
  rules.adminAbove = GetParam().adminAbove;
  EXPECT_EQ(flagged(rows, GetParam().what, rules), GetParam().expected);
}

// Some numbers behind the cases: Patient's 40000 over four hours is 10000 an hour, below the
// honest median. A and B kill each other twice, which makes four only if "kill of a" counts
// whatever its case, and the bounty line is no kill. Early's kill at 10:00 covers the payout of
// 10:05 but not those of 10:31 and 10:51, which are the two needed. Fined is judged by the size of
// the change, 100001 against 100000, and comes before Gift although his line is later.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ReportFlags,
    testing::Values(
        // Far above the median of the others; twice the best honest rate is not.
        FlagCase{"rich",
                 "earnings per hour",
                 {row("10:10:00", "Rich", "trade reward", 400000, 0, "x"),
                  row("10:20:00", "Good", "trade reward", 30000, 0, "x")},
                 {"Rich"}},
        // Hours played are the hours with ledger lines: spread over many,
        // the same credits are no outlier.
        FlagCase{"patient",
                 "earnings per hour",
                 {row("10:10:00", "Patient", "trade reward", 40000, 0, "x"),
                  row("11:10:00", "Patient", "skill purchase", 0, -10, "x"),
                  row("12:10:00", "Patient", "skill purchase", 0, -10, "x"),
                  row("13:10:00", "Patient", "skill purchase", 0, -10, "x")},
                 {}},
        // Kills both ways, four in all; one way only, or three, are not.
        FlagCase{"pair",
                 "kill pair",
                 {row("10:10:00", "A", "xp grant", 0, 100, "kill of B"),
                  row("10:10:05", "B", "xp grant", 0, 100, "kill of A"),
                  row("10:10:10", "A", "xp grant", 0, 100, "kill of B"),
                  row("10:10:10", "A", "bounty payout", 500, 0, "bounty on B"),
                  row("10:10:15", "B", "xp grant", 0, 100, "kill of a"),
                  row("10:20:00", "C", "xp grant", 0, 100, "kill of D"),
                  row("10:21:00", "C", "xp grant", 0, 100, "kill of D"),
                  row("10:22:00", "C", "xp grant", 0, 100, "kill of D"),
                  row("10:23:00", "C", "xp grant", 0, 100, "kill of D"),
                  row("10:23:30", "D", "trade reward", 100, 0, "x"),
                  row("10:30:00", "E", "xp grant", 0, 100, "kill of F"),
                  row("10:31:00", "F", "xp grant", 0, 100, "kill of E"),
                  row("10:32:00", "E", "xp grant", 0, 100, "kill of F"),
                  row("10:32:30", "F", "trade reward", 100, 0, "x")},
                 {"A", "B"}},
        // Paid twice without an NPC kill of his while the holder fought;
        // once is not enough, nor a group in which nobody fought.
        FlagCase{"late member",
                 "PvE reward without the fight",
                 {row("10:00:00", "Holder", "xp grant", 0, 50, "npc kill"),
                  row("10:05:00", "Holder", "pve reward", 20000, 0, "2 waves of g"),
                  row("10:05:00", "Late", "pve reward", 20000, 0, "2 waves of g"),
                  row("10:05:00", "Once", "pve reward", 20000, 0, "2 waves of g"),
                  row("10:30:00", "Holder", "kill bonus", 300, 0, "npc kill"),
                  row("10:31:00", "Holder", "pve reward", 20000, 0, "3 waves of g"),
                  row("10:31:00", "Late", "pve reward", 20000, 0, "3 waves of g"),
                  row("10:40:00", "Idle1", "pve reward", 20000, 0, "1 waves of g"),
                  row("10:40:00", "Idle2", "pve reward", 20000, 0, "1 waves of g"),
                  row("10:50:00", "Idle1", "pve reward", 20000, 0, "2 waves of g"),
                  row("10:50:00", "Idle2", "pve reward", 20000, 0, "2 waves of g")},
                 {"Late"}},
        // The kills of the window count: an early kill does not cover a later payout.
        FlagCase{"kill outside the window",
                 "PvE reward without the fight",
                 {row("10:00:00", "Holder", "xp grant", 0, 50, "npc kill"),
                  row("10:00:00", "Early", "xp grant", 0, 50, "npc kill"),
                  row("10:05:00", "Holder", "pve reward", 20000, 0, "2 waves of g"),
                  row("10:05:00", "Early", "pve reward", 20000, 0, "2 waves of g"),
                  row("10:30:00", "Holder", "xp grant", 0, 50, "npc kill"),
                  row("10:31:00", "Holder", "pve reward", 20000, 0, "3 waves of g"),
                  row("10:31:00", "Early", "pve reward", 20000, 0, "3 waves of g"),
                  row("10:50:00", "Holder", "xp grant", 0, 50, "npc kill"),
                  row("10:51:00", "Holder", "pve reward", 20000, 0, "3 waves of g"),
                  row("10:51:00", "Early", "pve reward", 20000, 0, "3 waves of g")},
                 {"Early"}},
        // Two trade rewards within the minute; two minutes apart are not.
        FlagCase{"fast trade",
                 "trade faster than the flight",
                 {row("10:10:00", "Fast", "trade reward", 1000, 0, "1 x to B"),
                  row("10:10:20", "Fast", "trade reward", 1000, 0, "1 x to C"),
                  row("10:20:00", "Slow", "trade reward", 1000, 0, "1 x to B"),
                  row("10:22:00", "Slow", "trade reward", 1000, 0, "1 x to C")},
                 {"Fast"}},
        // Larger than the operator's size, either way; at the size is not.
        FlagCase{"admin",
                 "large admin change",
                 {row("10:10:00", "Gift", "admin xp", 0, 500000, "vexa xp +500000 by Gamemaster"),
                  row("10:11:00", "Fine", "admin xp", 0, -100000, "vexa xp -100000 by console"),
                  row("10:12:00", "Fined", "admin xp", 0, -100001, "vexa xp -100001 by console")},
                 {"Fined", "Gift"},
                 100000},
        // Without a size, admin changes are not judged.
        FlagCase{"admin unjudged",
                 "large admin change",
                 {row("10:10:00", "Gift", "admin xp", 0, 500000, "vexa xp +500000 by Gamemaster")},
                 {}}),
    [](const testing::TestParamInfo<FlagCase>& info) {
      // Test names may hold only letters, digits and underscores, so "late member" becomes
      // "late_member". Two cases must not end up with the same name.
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(ReportFlags, HonestTradersAloneRaiseNothing) {
  // Looks at flags of every kind, unlike flagged(), so the shared rows cannot bring a flag of
  // their own into the cases above.
  EXPECT_TRUE(report::flagsOf(honestTraders(), {}, report::FlagRules{}).empty());
}

TEST(ReportFlags, AKillPairIsFoundByTheNamesOfMpChars) {
  // The victim's name is known only from mp_chars: the characters have
  // another file than the made-up rows' "file_NAME".
  std::vector<LedgerRow> rows;
  // Two rounds of one kill each way make the four kills a pair needs. The rows are created in time
  // order, 10:10:00, 10:10:30, 10:11:00 and 10:11:30, so no sorting is needed.
  for (int i = 0; i < 2; ++i) {
    rows.push_back(row("10:1" + std::to_string(i) + ":00", "A", "xp grant", 0, 1, "kill of Bee"));
    rows.push_back(row("10:1" + std::to_string(i) + ":30", "Bee", "xp grant", 0, 1, "kill of A"));
  }
  // Replaces the derived file names, so that "kill of Bee" can be matched to file "fb" only
  // through the list of names passed to flagsOf.
  for (LedgerRow& r : rows) r.charfile = r.charname == "A" ? "fa" : "fb";
  const std::vector<report::Flag> flags = report::flagsOf(rows, {{"Bee", "fb"}, {"A", "fa"}}, {});
  // Exactly one flag: the pair is not reported once from each side, and the rows raise nothing
  // else. The size is asserted because the next lines index into the list.
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].names, (std::vector<std::string>{"A", "Bee"}));
  // All four kills are kept as evidence, those of A and those of Bee.
  EXPECT_EQ(flags[0].lines.size(), 4u);
}

// The rows cross midnight, so they fall into two hours and two days, and nearly each one exercises
// another rule of sorting amounts by source.
TEST(ReportEconomy, SourcesTakingsAndTheMoneySupply) {
  const std::vector<LedgerRow> rows = {
      {"2027-01-01 23:10:00", "fa", "A", "trade reward", 1000, 0, "x"},
      {"2027-01-01 23:10:00", "fa", "A", "xp grant", 0, 500, "trade mission: x"},
      {"2027-01-01 23:20:00", "fb", "B", "xp grant", 0, 70, "kill of A"},
      {"2027-01-01 23:30:00", "fb", "B", "area tax", -300, 0, "buoy in Li01"},
      {"2027-01-02 00:05:00", "fb", "B", "bounty order", -2000, 0, "on A"},
      {"2027-01-02 00:06:00", "fb", "B", "bounty refund", 2000, 0, "on A not stored"},
      {"2027-01-02 00:10:00", "fa", "A", "skill purchase", 0, -400, "x"},
      {"2027-01-02 00:20:00", "fc", "C", "pve reward", 3000, 0, "1 waves of g"},
  };
  const report::Economy e = report::economyOf(rows);
  using report::Source;
  ASSERT_EQ(e.byHour.size(), 2u);
  // An hour's key is the time text up to and including the hour.
  const report::SourceAmounts& late = e.byHour.at("2027-01-01 23");
  EXPECT_EQ(late.paid[static_cast<int>(Source::trade)].credits, 1000);
  // Both experience lines have the kind "xp grant"; the detail decides the source. "trade mission:
  // x" goes to trade and "kill of A" to player kills.
  EXPECT_EQ(late.paid[static_cast<int>(Source::trade)].xp, 500);
  EXPECT_EQ(late.paid[static_cast<int>(Source::playerKills)].xp, 70);
  // Amounts taken are kept as positive numbers: the ledger's -300 is counted as 300 taken, and the
  // -400 XP below as 400.
  EXPECT_EQ(late.taken[static_cast<int>(Source::taxes)].credits, 300);
  EXPECT_EQ(e.all.taken[static_cast<int>(Source::skills)].xp, 400);
  ASSERT_EQ(e.days.size(), 2u);
  // The first day pays 1000 for the trade and takes 300 in tax, which leaves 700. Experience has
  // no part in the credit sums.
  EXPECT_EQ(e.days[0].net, 700);
  // The refund gives back the order: 2000 paid, 2000 taken.
  EXPECT_EQ(e.days[1].paid, 5000);
  EXPECT_EQ(e.days[1].taken, 2000);
  // The total runs on from day to day: 700 from the first, plus 5000 paid, minus 2000 taken, gives
  // 3700.
  EXPECT_EQ(e.days[1].total, 3700);
  ASSERT_EQ(e.earners.size(), 3u);
  EXPECT_EQ(e.earners[0].charname, "C");
  // The divisor is all credits paid: 1000 to A, the 2000 refund to B and 3000 to C. What B lost to
  // the tax and the order is not subtracted, so C's share is one half.
  EXPECT_DOUBLE_EQ(e.earners[0].share, 3000.0 / 6000.0);
}

TEST(ReportPeriod, SinceTakesHoursDaysAndDates) {
  // A period is either a length, given in seconds with an empty start, or a fixed start with 0
  // seconds; each valid case checks that the unused half stays empty.
  struct Case {
    const char* since;
    int64_t seconds;
    const char* from;
    bool valid;
  };
  // 24 hours are 24 * 3600 = 86400 seconds and 7 days are 7 * 86400 = 604800. A date alone starts
  // at midnight. Refused are a length of zero, an unknown unit, a unit without a number and a
  // month 13.
  const Case cases[] = {{"24h", 86400, "", true},
                        {"7d", 604800, "", true},
                        {"2027-01-02", 0, "2027-01-02 00:00:00", true},
                        {"2027-01-02 10:30:00", 0, "2027-01-02 10:30:00", true},
                        {"0h", 0, "", false},
                        {"7w", 0, "", false},
                        {"h", 0, "", false},
                        {"2027-13-02", 0, "", false}};
  for (const Case& c : cases) {
    const std::optional<report::Period> period = report::periodOf(c.since);
    ASSERT_EQ(period.has_value(), c.valid) << c.since;
    // A refused text has been fully checked by now, and reading the empty optional below would be
    // undefined.
    if (!period) continue;
    EXPECT_EQ(period->seconds, c.seconds) << c.since;
    EXPECT_EQ(period->from, c.from) << c.since;
  }
  // Time text and seconds convert both ways across a leap day: three seconds after 23:59:58 on 29
  // February is one second into 1 March.
  EXPECT_EQ(report::timeText(report::secondsOf("2024-02-29 23:59:58") + 3), "2024-03-01 00:00:01");
}

}  // namespace
