// Every store operation with the database out of reach or a table missing:
// one "SQLException: " console line each; a read gives nothing ("failed"), a
// write is refused.
#include <gtest/gtest.h>

#include <functional>

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "db_test.h"

namespace {

// One row of the table: the call to make, the table to take away from it, and the text its result
// must turn into. The text overloads below bring bools, write outcomes and reads to strings, so
// one loop can compare them all.
struct Operation {
  const char* name;
  const char* table;                 // the table it needs
  std::function<std::string()> run;  // its result as text ("" for none)
  const char* resultOnFailure;
};

std::string text(bool value) {
  return value ? "true" : "false";
}
std::string text(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::stored:
      return "stored";
    case WriteOutcome::queued:
      return "queued";
    case WriteOutcome::refused:
      return "refused";
  }
  // Reached only by a value outside the enumerators; "?" matches no expected result, so such a
  // value fails the test.
  return "?";
}
// Looks only at whether the read holds a value, not at the value: a read that gave 0 or an empty
// list instead of failing would show as "read".
template <typename T>
std::string text(const StoreRead<T>& read) {
  return read ? "read" : "failed";
}

const std::vector<Operation>& operations() {
  // Built once, on the first call; the store functions run only when a row's run is called.
  static const std::vector<Operation> all = {
      {"testDbConnection", "con_test", [] { return text(testDbConnection()); }, "false"},
      {"ensureAccount", "mp_ids", [] { return text(ensureAccount("acc")); }, "refused"},
      {"getDiscordAccount", "mp_ids", [] { return text(getDiscordAccount("acc")); }, "failed"},
      {"savePin", "mpid_connect", [] { return text(savePin("acc", "1234")); }, "refused"},
      {"pinHeldElsewhere", "mpid_connect", [] { return text(pinHeldElsewhere("acc", "1234")); }, "failed"},
      {"syncCharacters", "mp_chars", [] { return text(syncCharacters("acc", {}, {})); }, "refused"},
      {"updateCharacterCredits", "mp_chars",
       [] {
         return text(updateCharacterCredits({{"One", 1}}));
       },
       "refused"},
      {"rebuildCharacterIndex", "mp_chars", [] { return text(rebuildCharacterIndex()); }, "refused"},
      {"addPveKill", "mp_kills", [] { return text(addPveKill("f")); }, "refused"},
      {"addPvpKill", "mp_kills", [] { return text(addPvpKill("f")); }, "refused"},
      {"addPvpDeath", "mp_kills", [] { return text(addPvpDeath("f")); }, "refused"},
      {"addPveDeath", "mp_kills", [] { return text(addPveDeath("f")); }, "refused"},
      {"addXp", "mp_kills", [] { return text(addXp("f", 5)); }, "refused"},
      {"subtractXp", "mp_kills", [] { return text(subtractXp("f", 5)); }, "refused"},
      {"getXp", "mp_kills", [] { return text(getXp("f")); }, "failed"},
      {"getSkillTree", "mp_chars", [] { return text(getSkillTree("f")); }, "failed"},
      {"saveSkills", "skills",
       [] {
         return text(saveSkills({"f", 1, 1, 1, 1}));
       },
       "refused"},
      {"hasBounty", "bountyhunt", [] { return text(hasBounty("f")); }, "failed"},
      {"getBountyCredits", "bountyhunt", [] { return text(getBountyCredits("f")); }, "failed"},
      {"addBounty", "bountyhunt", [] { return text(addBounty("f", "F", 5)); }, "refused"},
      {"listBounties", "bountyhunt", [] { return text(listBounties()); }, "failed"},
      {"deleteBounty", "bountyhunt", [] { return text(deleteBounty("f")); }, "refused"},
      {"getSystemTax", "vexa_systems", [] { return text(getSystemTax(7)); }, "failed"},
  };
  return all;
}

using FailureTableTest = DbTest;

TEST_F(FailureTableTest, UnreachableServer) {
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    // Chosen again in each round, so the port was free just before the operation that uses it.
    useClosedPort();
    clearOutput();
    EXPECT_EQ(operation.run(), operation.resultOnFailure);
    // Only the start of the line is compared, which leaves the rest of the client's message open.
    EXPECT_EQ(console().rfind("SQLException: Can't connect to server on '127.0.0.1'", 0), 0u) << console();
    EXPECT_EQ(occurrences(console(), "SQLException: "), 1);
    // One prefix and one newline together mean a single line, with nothing written after it.
    EXPECT_EQ(occurrences(console(), "\n"), 1);
    EXPECT_EQ(standardError(), "");
  }
}

TEST_F(FailureTableTest, MissingTable) {
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    // The server stays reachable here and only the table is gone. Renaming keeps its definition,
    // so it can be put back for later rows; mp_kills alone is taken away seven times.
    exec(std::string("RENAME TABLE ") + operation.table + " TO away");
    // Cleared after the rename, so only the operation's own output is compared.
    clearOutput();
    EXPECT_EQ(operation.run(), operation.resultOnFailure);
    EXPECT_EQ(console(),
              "SQLException: Table '" + database.schema + "." + operation.table + "' doesn't exist\n");
    EXPECT_EQ(standardError(), "");
    // Has to happen before the next round, which needs the name `away` free and the other tables
    // in place.
    exec(std::string("RENAME TABLE away TO ") + operation.table);
  }
}

// Nothing was written by any operation that failed.
TEST_F(FailureTableTest, FailedWritesLeaveNoRows) {
  // The port stays closed for the whole loop; the counts below still work because value connects
  // with the fixture's own settings.
  useClosedPort();
  for (const Operation& operation : operations()) operation.run();
  for (const char* table :
       {"mp_ids", "mpid_connect", "mp_chars", "mp_kills", "skills", "bountyhunt", "vexa_systems"}) {
    // value settles the write-behind queue before it counts, so a write still waiting there is not
    // overlooked. The expected "0" also relies on the schema and skill seed leaving these tables
    // empty.
    EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
  }
}

}  // namespace
