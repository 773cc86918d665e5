// What write-behind mode keeps in memory of the tables others change too:
// the bounty table, the area taxes and the Discord links. Memory must equal
// the database once the queue is done, keep the database's order of the
// bounty list, survive a re-read that was queued before a local change, and
// take what changed behind the plugin's back after a re-read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "store_modes.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kCharacters[] = {"f0", "f1", "f2", "f3", "f4"};
constexpr uint32_t kSystems[] = {1, 2, 3};

class WriteBehindCaches : public DbTest {
 public:
  void SetUp() override {
    DbTest::SetUp();
    useStoreMode(StoreMode::writeBehind);
  }

  // The bounty list as memory gives it: "name credits" per entry.
  static Lines listedBounties() {
    Lines lines;
    const std::vector<BountyEntry> listed = listBounties().value();
    for (const BountyEntry& entry : listed)
      lines.push_back(entry.charname + " " + std::to_string(entry.credits));
    return lines;
  }
  // The same as the database gives it, after the queue is done.
  Lines storedBounties() const {
    settleWriteBehind();
    Lines lines;
    for (const std::string& row :
         sql("SELECT charname, CAST(credits AS SIGNED) & 0xFFFFFFFF FROM bountyhunt")) {
      const std::size_t bar = row.find(" | ");
      const int64_t low = std::stoll(row.substr(bar + 3));
      lines.push_back(row.substr(0, bar) + " " +
                      std::to_string(static_cast<int32_t>(static_cast<uint32_t>(low))));
    }
    return lines;
  }

  // Every value memory answers, against the database, after the queue is done.
  void expectMemoryEqualsDatabase(const std::string& step) const {
    SCOPED_TRACE(step);
    settleWriteBehind();
    for (const std::string& charfile : kCharacters) {
      const Lines stored = sql("SELECT credits FROM bountyhunt WHERE charfile = '" + charfile + "'");
      EXPECT_EQ(hasBounty(charfile), !stored.empty()) << charfile;
      EXPECT_EQ(std::to_string(getBountyCredits(charfile).value()), stored.empty() ? "0" : stored.front())
          << charfile;
    }
    EXPECT_EQ(listedBounties(), storedBounties());
    for (uint32_t system : kSystems) {
      const Lines stored = sql("SELECT tax FROM vexa_systems WHERE system_id = " + std::to_string(system));
      const bool none = stored.empty() || stored.front().empty();
      EXPECT_EQ(std::to_string(getSystemTax(system).value()), none ? "0" : stored.front()) << system;
    }
  }

  // Reads every cache once, so that what follows changes memory.
  static void loadCaches() {
    hasBounty("f0");
    for (uint32_t system : kSystems) getSystemTax(system);
    getDiscordAccount("acc01");
  }
};

TEST_F(WriteBehindCaches, MixedOperationsLeaveMemoryEqualToTheDatabase) {
  exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f2', 50, 'Two'), ('f4', 9, 'Four')");
  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30'), (2, 'Two', '')");
  loadCaches();
  static const struct {
    const char* step;
    std::function<void()> operation;
  } steps[] = {
      {"a first bounty", [] { addBounty("f1", "One", 1000); }},
      {"one added to a bounty read", [] { addBounty("f2", "Two Renamed", 25); }},
      {"one added to its own", [] { addBounty("f1", "One Again", 500); }},
      {"a negative amount", [] { addBounty("f3", "Three", -5); }},
      {"near the 64-bit end", [] { addBounty("f3", "Three", INT64_MIN + 10); }},
      {"a deletion", [] { deleteBounty("f2"); }},
      {"a deletion of none", [] { deleteBounty("f0"); }},
      {"a partly paid bounty",
       [] {
         deleteBounty("f1");
         addBounty("f1", "One", 700);
       }},
      {"cleared by an operator", [] { EXPECT_TRUE(clearBounty("f4").value().found); }},
      {"cleared where none is", [] { EXPECT_FALSE(clearBounty("f4").value().found); }},
      {"a tax changed", [] { setSystemTax(1, "One", -15); }},
      {"a tax set where the text was empty", [] { setSystemTax(2, "Two", 40); }},
      {"a tax of a system without a row", [] { setSystemTax(3, "Three", INT64_MAX); }},
  };
  for (const auto& step : steps) {
    step.operation();
    expectMemoryEqualsDatabase(step.step);
  }
  EXPECT_EQ(console(), "");
}

// The table has no primary key: the database gives its rows in the order
// they were inserted, and an update keeps a row's place.
TEST_F(WriteBehindCaches, TheBountyListKeepsTheDatabasesOrder) {
  exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f4', 4, 'Dora'), ('f0', 1, 'Anna')");
  listBounties().value();
  addBounty("f3", "Cleo", 30);
  addBounty("f1", "Bert", 10);
  addBounty("f4", "Dora", 40);  // updated in place: still first
  deleteBounty("f0");
  addBounty("f0", "Anna", 5);  // back, at the end
  addBounty("f2", "Emil", 20);
  const Lines stored = storedBounties();
  ASSERT_EQ(stored, (Lines{"Dora 44", "Cleo 30", "Bert 10", "Anna 5", "Emil 20"}));
  EXPECT_EQ(listedBounties(), stored);

  // Read again with a row another server inserted in the meantime.
  exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('g9', 9, 'Gus')");
  refreshBounties();
  settleWriteBehind();
  EXPECT_EQ(listedBounties(), storedBounties());
}

// A re-read queued before a local change is applied after it: the change
// stands, and the list keeps the database's order.
TEST_F(WriteBehindCaches, AReReadDoesNotUndoALaterLocalChange) {
  exec(
      "INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f1', 100, 'One'), ('f2', 200, 'Two'), "
      "('f0', 1, 'Zero'), ('f3', 300, 'Three')");
  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30')");
  loadCaches();

  refreshBounties();
  refreshSystemTaxes();
  addBounty("f2", "Two", 5);    // an update in place, before f0
  deleteBounty("f1");           // gone
  addBounty("f4", "Four", 40);  // new, at the end
  deleteBounty("f3");
  addBounty("f3", "Three", 3);  // inserted again, after the new one
  setSystemTax(1, "One", 77);
  runWriteBehindResults();

  EXPECT_EQ(hasBounty("f1"), false);
  EXPECT_EQ(getBountyCredits("f2"), 205);
  EXPECT_EQ(getBountyCredits("f4"), 40);
  EXPECT_EQ(getSystemTax(1), 77);
  EXPECT_EQ(listedBounties(), storedBounties());
  expectMemoryEqualsDatabase("after the re-read");
}

// A re-read queued before the memory was read whole, or dropped, is older
// than what memory holds: it is not taken.
TEST_F(WriteBehindCaches, AReReadOlderThanWhatMemoryHoldsIsIgnored) {
  exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f1', 90, 'One')");
  refreshBounties();  // before the first read
  // Changed while the re-read may still wait in the queue (no settling first).
  sim::runSql(database, "UPDATE bountyhunt SET credits = 100");
  EXPECT_EQ(getBountyCredits("f1"), 100);
  runWriteBehindResults();
  EXPECT_EQ(getBountyCredits("f1"), 100);

  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30')");
  exec("INSERT INTO mp_ids (id_name, discord_account) VALUES ('acc01', 'old#1')");
  loadCaches();
  refreshBounties();
  refreshSystemTaxes();
  refreshDiscordLinks();
  forgetBounties();
  forgetSystemTaxes();
  forgetDiscordLinks();
  exec("UPDATE bountyhunt SET credits = 150");
  exec("UPDATE vexa_systems SET tax = '35'");
  exec("UPDATE mp_ids SET discord_account = 'new#2'");
  loadCaches();
  runWriteBehindResults();
  EXPECT_EQ(getBountyCredits("f1"), 150);
  EXPECT_EQ(getSystemTax(1), 35);
  EXPECT_EQ(getDiscordAccount("acc01"), "new#2");

  // Nor when it arrives before the next read, with a local change between.
  refreshBounties();
  addBounty("f1", "One", 50);
  forgetBounties();
  runWriteBehindResults();
  EXPECT_EQ(getBountyCredits("f1"), 200);
}

// What another program changes shows once the memory is read again, by a
// re-read or after it was dropped, and not before.
TEST_F(WriteBehindCaches, AValueChangedBehindThePluginsBackShowsAfterTheRefresh) {
  static const struct {
    const char* change;
    const char* statement;
    std::function<std::string()> probe;
    const char* before;
    const char* after;
  } cases[] = {
      {"another server's bounty",
       "INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f9', 9, 'Nine')",
       [] { return std::to_string(getBountyCredits("f9").value()); }, "0", "9"},
      {"a bounty raised elsewhere", "UPDATE bountyhunt SET credits = 600 WHERE charfile = 'f1'",
       [] { return std::to_string(getBountyCredits("f1").value()); }, "100", "600"},
      {"a bounty paid elsewhere", "DELETE FROM bountyhunt WHERE charfile = 'f1'",
       [] { return std::string(hasBounty("f1").value() ? "yes" : "no"); }, "yes", "no"},
      {"a tax set by the operators", "UPDATE vexa_systems SET tax = '45' WHERE system_id = 1",
       [] { return std::to_string(getSystemTax(1).value()); }, "30", "45"},
      {"a tax that is no number", "UPDATE vexa_systems SET tax = 'abc' WHERE system_id = 1",
       [] { return std::to_string(getSystemTax(1).value()); }, "30", "0"},
      {"an account linked", "UPDATE mp_ids SET discord_account = 'pilot#1' WHERE id_name = 'acc01'",
       [] { return getDiscordAccount("acc01").value(); }, "", "pilot#1"},
  };
  static const struct {
    const char* how;
    std::function<void()> reread;
  } ways[] = {
      {"re-read",
       [] {
         refreshBounties();
         refreshSystemTaxes();
         refreshDiscordLinks();
         settleWriteBehind();
       }},
      {"forgotten",
       [] {
         forgetBounties();
         forgetSystemTaxes();
         forgetDiscordLinks();
       }},
  };
  for (const auto& way : ways) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.change) + ", " + way.how);
      exec("DELETE FROM bountyhunt");
      exec("DELETE FROM vexa_systems");
      exec("DELETE FROM mp_ids");
      exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f1', 100, 'One')");
      exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30')");
      exec("INSERT INTO mp_ids (id_name) VALUES ('acc01')");
      useStoreMode(StoreMode::writeBehind);
      loadCaches();
      exec(c.statement);
      EXPECT_EQ(c.probe(), c.before);
      way.reread();
      EXPECT_EQ(c.probe(), c.after);
      EXPECT_EQ(listedBounties(), storedBounties());
    }
  }
}

// A first read that fails is reported and not kept: the next one asks again.
TEST_F(WriteBehindCaches, AFailedFirstReadIsNotKept) {
  exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('f1', 100, 'One')");
  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30')");
  exec("INSERT INTO mp_ids (id_name, discord_account) VALUES ('acc01', 'pilot#1')");
  useClosedPort();
  EXPECT_EQ(getBountyCredits("f1"), std::nullopt);
  EXPECT_EQ(getSystemTax(1), std::nullopt);
  EXPECT_EQ(getDiscordAccount("acc01"), std::nullopt);
  EXPECT_EQ(occurrences(console(), "SQLException"), 3) << console();
  pointAtDatabase();
  clearOutput();
  EXPECT_EQ(getBountyCredits("f1"), 100);
  EXPECT_EQ(getSystemTax(1), 30);
  EXPECT_EQ(getDiscordAccount("acc01"), "pilot#1");
  EXPECT_EQ(console(), "");
}

}  // namespace
