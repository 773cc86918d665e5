// The bounty store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "db/bounty_store.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "store_modes.h"

namespace {

// The cases every connection mode passes alike.
class BountyStoreTest : public StoreModesTest {};

// Failures, reported when the operation runs.
using BountyStoreFailureTest = DbTest;

// A second bounty on the same charfile adds to the existing row, 1000 + 500 = 1500, and replaces
// the name shown with it.
TEST_P(BountyStoreTest, BountiesOnOneCharacterAddUpUnderTheLastName) {
  addBounty("f1", "Old Name", 1000);
  addBounty("f1", "New Name", 500);
  EXPECT_EQ(sql("SELECT charfile, credits, charname FROM bountyhunt"),
            std::vector<std::string>{"f1 | 1500 | New Name"});
  EXPECT_EQ(hasBounty("f1"), true);
  EXPECT_EQ(getBountyCredits("f1"), 1500);
  EXPECT_EQ(console(), "");
}

// A character without a row is an ordinary answer, false and 0, and not an error: nothing may
// reach the console.
TEST_P(BountyStoreTest, CharacterWithoutBountyHasNone) {
  addBounty("f1", "One", 10);
  EXPECT_EQ(hasBounty("f2"), false);
  EXPECT_EQ(getBountyCredits("f2"), 0);
  EXPECT_EQ(console(), "");
}

TEST_P(BountyStoreTest, DeletedBountyIsGone) {
  addBounty("f1", "One", 10);
  addBounty("f2", "Two", 20);
  deleteBounty("f1");
  EXPECT_EQ(hasBounty("f1"), false);
  EXPECT_EQ(getBountyCredits("f1"), 0);
  EXPECT_EQ(hasBounty("f2"), true);
  deleteBounty("f9");  // nothing to delete
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt"), "1");
}

// A list entry holds 32-bit credits, so larger amounts wrap: 2^31 becomes INT32_MIN and 2^32 + 7
// becomes 7. getBountyCredits still returns the full 64-bit amount.
TEST_P(BountyStoreTest, ListGivesEveryBountyWithItsLow32Bits) {
  addBounty("f1", "Small", 1500);
  addBounty("f2", "Large", 2147483648LL);     // 2^31
  addBounty("f3", "Huge", 4294967296LL + 7);  // 2^32 + 7
  addBounty("f4", "Negative", -5);
  std::vector<BountyEntry> list = listBounties().value();
  // Sorted by name so that the test does not depend on the list's order; `expected` below must
  // stay alphabetical to match.
  std::sort(list.begin(), list.end(),
            [](const BountyEntry& a, const BountyEntry& b) { return a.charname < b.charname; });
  // An ASSERT, because the loop uses the list's size to index the four expected entries.
  ASSERT_EQ(list.size(), 4u);
  static const struct {
    const char* charname;
    int32_t credits;
  } expected[] = {{"Huge", 7}, {"Large", INT32_MIN}, {"Negative", -5}, {"Small", 1500}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].kind, "BOUNTY");
    EXPECT_EQ(list[i].charname, expected[i].charname);
    EXPECT_EQ(list[i].credits, expected[i].credits) << expected[i].charname;
  }
  EXPECT_EQ(getBountyCredits("f2"), 2147483648LL);
  EXPECT_EQ(getBountyCredits("f3"), 4294967303LL);
}

TEST_P(BountyStoreTest, ListOfNoBountiesIsEmpty) {
  EXPECT_TRUE(listBounties().value().empty());
}

// The second statement of addBounty fails: nothing changes.
TEST_F(BountyStoreFailureTest, FailingAddChangesNothing) {
  addBounty("f1", "Fine", 100);
  // The database now refuses any update that sets this name. The 50 credits must be undone with
  // it, leaving 100 and not 150.
  refuseRow("bountyhunt", "charname", "Boom", "UPDATE");
  addBounty("f1", "Boom", 50);
  EXPECT_EQ(console(), "SQLException: refused Boom\n");
  EXPECT_EQ(sql("SELECT credits, charname FROM bountyhunt"), std::vector<std::string>{"100 | Fine"});

  clearOutput();
  // The same for a character without a row, where the INSERT is what fails.
  refuseRow("bountyhunt", "charname", "Boom", "INSERT");
  addBounty("f2", "Boom", 50);
  EXPECT_EQ(console(), "SQLException: refused Boom\n");
  EXPECT_EQ(hasBounty("f2"), false);
}

// The quote in both key and name, the backslash and the multi-byte characters must reach the table
// as data and come back unchanged, byte for byte.
TEST_P(BountyStoreTest, NamesWithQuotesAndNonAsciiRoundTrip) {
  const std::string name = "D'\xC3\x89mile \\ \xE2\x82\xAC";  // UTF-8: "É", "€"
  addBounty("f'1", name, 5);
  EXPECT_EQ(console(), "");
  EXPECT_EQ(value("SELECT charname FROM bountyhunt"), "D'\xC3\x89mile \\ \xE2\x82\xAC");
  ASSERT_EQ(listBounties().value().size(), 1u);
  EXPECT_EQ(listBounties().value().front().charname, name);
  EXPECT_EQ(hasBounty("f'1"), true);
}

// A sum that would leave the 64-bit range is refused and keeps the stored
// one; sums up to either end are stored.
TEST_P(BountyStoreTest, SumsPastTheEndsOf64BitsAreRefused) {
  static const struct {
    int64_t stored;
    int64_t added;
    const char* sum;
    bool kept;
  } cases[] = {
      {INT64_MAX - 1, 1, "9223372036854775807", true},      {INT64_MAX, 1, "9223372036854775807", false},
      {INT64_MAX, INT64_MAX, "9223372036854775807", false}, {INT64_MIN + 1, -1, "-9223372036854775808", true},
      {INT64_MIN, -1, "-9223372036854775808", false},
  };
  for (const auto& c : cases) {
    exec("DELETE FROM bountyhunt");
    // The DELETE above bypasses the store, so a mode that keeps bounties in memory would otherwise
    // add to the previous case's sum.
    forgetStoreCaches();
    EXPECT_TRUE(kept(addBounty("f1", "Edge", c.stored)));
    const WriteOutcome added = addBounty("f1", "Edge", c.added);
    settleWriteBehind();
    // A queued write has no result yet, so the outcome is compared only when the write ran at
    // once. The stored sum is checked in every mode, after settling.
    if (added != WriteOutcome::queued) {
      EXPECT_EQ(kept(added), c.kept) << c.stored << " + " << c.added;
    }
    EXPECT_EQ(value("SELECT credits FROM bountyhunt WHERE charfile = 'f1'"), c.sum)
        << c.stored << " + " << c.added;
    EXPECT_EQ(getBountyCredits("f1"), std::stoll(c.sum)) << c.stored << " + " << c.added;
    clearOutput();
  }
}

// Runs each TEST_P above once per store mode. The failure test stands outside, on its own fixture,
// because it expects the error as soon as the operation runs.
INSTANTIATE_TEST_SUITE_P(Modes, BountyStoreTest, ::testing::ValuesIn(kStoreModes), storeModeName);

}  // namespace
