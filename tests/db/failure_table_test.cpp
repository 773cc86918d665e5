// Every store operation with the database out of reach or a table missing:
// one "SQLException: " console line each and the operation's result on
// failure.
#include <gtest/gtest.h>

#include <functional>

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/system_store.h"
#include "db_test.h"

namespace {

struct Operation {
  const char* name;
  const char* table;                 // the table it needs
  std::function<std::string()> run;  // its result as text ("" for none)
  const char* resultOnFailure;
};

std::string text(bool value) {
  return value ? "true" : "false";
}
std::string text(int64_t value) {
  return std::to_string(value);
}

const std::vector<Operation>& operations() {
  static const std::vector<Operation> all = {
      {"testDbConnection", "con_test", [] { return text(testDbConnection()); }, "false"},
      {"ensureAccount", "mp_ids",
       [] {
         ensureAccount("acc");
         return std::string();
       },
       ""},
      {"getDiscordAccount", "mp_ids", [] { return getDiscordAccount("acc"); }, ""},
      {"savePin", "mpid_connect", [] { return text(savePin("acc", "1234")); }, "false"},
      {"findPinHolder", "mpid_connect",
       [] { return text(findPinHolder("acc", "1234") == PinHolder::unknown); }, "true"},
      {"syncCharacters", "mp_chars",
       [] {
         syncCharacters("acc", {}, {});
         return std::string();
       },
       ""},
      {"updateCharacterCredits", "mp_chars",
       [] {
         updateCharacterCredits({{"One", 1}});
         return std::string();
       },
       ""},
      {"rebuildCharacterIndex", "mp_chars",
       [] {
         rebuildCharacterIndex();
         return std::string();
       },
       ""},
      {"addPveKill", "mp_kills",
       [] {
         addPveKill("f");
         return std::string();
       },
       ""},
      {"addPvpKill", "mp_kills",
       [] {
         addPvpKill("f");
         return std::string();
       },
       ""},
      {"addPvpDeath", "mp_kills",
       [] {
         addPvpDeath("f");
         return std::string();
       },
       ""},
      {"addPveDeath", "mp_kills",
       [] {
         addPveDeath("f");
         return std::string();
       },
       ""},
      {"addXp", "mp_kills",
       [] {
         addXp("f", 5);
         return std::string();
       },
       ""},
      {"subtractXp", "mp_kills",
       [] {
         subtractXp("f", 5);
         return std::string();
       },
       ""},
      {"getXp", "mp_kills", [] { return text(getXp("f")); }, "0"},
      {"getSkillTree", "mp_chars", [] { return getSkillTree("f"); }, ""},
      {"saveSkills", "skills",
       [] {
         saveSkills({"f", 1, 1, 1, 1});
         return std::string();
       },
       ""},
      {"hasBounty", "bountyhunt", [] { return text(hasBounty("f")); }, "false"},
      {"getBountyCredits", "bountyhunt", [] { return text(getBountyCredits("f")); }, "0"},
      {"addBounty", "bountyhunt",
       [] {
         addBounty("f", "F", 5);
         return std::string();
       },
       ""},
      {"listBounties", "bountyhunt", [] { return std::to_string(listBounties().size()); }, "0"},
      {"deleteBounty", "bountyhunt",
       [] {
         deleteBounty("f");
         return std::string();
       },
       ""},
      {"getSystemTax", "vexa_systems", [] { return text(getSystemTax(7)); }, "0"},
  };
  return all;
}

using FailureTableTest = DbTest;

TEST_F(FailureTableTest, UnreachableServer) {
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    useClosedPort();
    clearOutput();
    EXPECT_EQ(operation.run(), operation.resultOnFailure);
    EXPECT_EQ(console().rfind("SQLException: Can't connect to server on '127.0.0.1'", 0), 0u) << console();
    EXPECT_EQ(occurrences(console(), "SQLException: "), 1);
    EXPECT_EQ(occurrences(console(), "\n"), 1);
    EXPECT_EQ(standardError(), "");
  }
}

TEST_F(FailureTableTest, MissingTable) {
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    exec(std::string("RENAME TABLE ") + operation.table + " TO away");
    clearOutput();
    EXPECT_EQ(operation.run(), operation.resultOnFailure);
    EXPECT_EQ(console(),
              "SQLException: Table '" + database.schema + "." + operation.table + "' doesn't exist\n");
    EXPECT_EQ(standardError(), "");
    exec(std::string("RENAME TABLE away TO ") + operation.table);
  }
}

// Nothing was written by any operation that failed.
TEST_F(FailureTableTest, FailedWritesLeaveNoRows) {
  useClosedPort();
  for (const Operation& operation : operations()) operation.run();
  for (const char* table :
       {"mp_ids", "mpid_connect", "mp_chars", "mp_kills", "skills", "bountyhunt", "vexa_systems"}) {
    EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
  }
}

}  // namespace
