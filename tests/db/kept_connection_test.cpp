// The opt-in kept connection (SQLKeepConnection): one connection serves the
// operations one after another, a connection that has gone away is opened
// again once, and every result and every line is what one connection per
// operation gives.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "db_test.h"
#include "frame/settings.h"
#include "unit/sim_fixture_tree.h"

namespace {

class KeptConnectionTest : public DbTest {
 public:
  // The server's IDs of the connections to this case's schema, besides the
  // asking one; those the plugin has closed may take a moment to go.
  std::vector<std::string> pluginConnections() const {
    return sql("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '" + database.schema +
               "' AND ID <> CONNECTION_ID() ORDER BY ID");
  }
  std::vector<std::string> settledConnections(std::size_t expected) const {
    std::vector<std::string> ids = pluginConnections();
    for (int i = 0; i < 100 && ids.size() != expected; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ids = pluginConnections();
    }
    return ids;
  }
  // The one connection the plugin keeps.
  std::string keptId() const {
    const std::vector<std::string> ids = settledConnections(1);
    EXPECT_EQ(ids.size(), 1u);
    return ids.empty() ? "" : ids.front();
  }
  // Kills a connection from the server's side and waits until it is gone.
  void kill(const std::string& id) const {
    exec("KILL " + id);
    for (int i = 0; i < 100; ++i) {
      bool alive = false;
      for (const std::string& other : pluginConnections()) alive = alive || other == id;
      if (!alive) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "connection " << id << " was not killed";
  }
};

// Every kind of store operation, with what it gives and the lines it writes.
std::string storeScript(DbTest& test) {
  std::ostringstream out;
  out << "test " << testDbConnection() << testDbConnection() << "\n";  // a read whose rows are never read
  ensureAccount("acct");
  ensureAccount("acct");
  out << "pin " << kept(savePin("acct", "1234")) << " discord [" << getDiscordAccount("acct").value_or("?")
      << "]\n";
  syncCharacters("acct", {"Alpha", "Beta"}, {"alpha01", "beta01"});
  updateCharacterCredits({{"Alpha", 500}, {"Beta", 700}});
  addPveKill("alpha01");
  addPvpKill("alpha01");
  addPvpDeath("alpha01");
  addPveDeath("alpha01");
  addXp("alpha01", 900);
  subtractXp("alpha01", 300);
  out << "xp " << getXp("alpha01").value_or(-1) << " tree [" << getSkillTree("alpha01").value_or("?")
      << "]\n";
  SkillLevels levels;
  levels.charfile = "alpha01";
  levels.tradecreditsboost = 2;
  levels.waypointbot = 1;
  saveSkills(levels);
  const SkillLevels read = getSkills("alpha01").value();
  out << "skills " << read.tradecreditsboost << read.autotradewaypoint << read.pvekillreward
      << read.waypointbot << " cost " << costForLevel(getSkillSettings("tradecreditsboost").value(), 1)
      << "\n";
  out << "bounty " << kept(addBounty("beta01", "Beta", 5000)) << hasBounty("beta01").value_or(false) << " "
      << getBountyCredits("beta01").value_or(-1);
  const std::vector<BountyEntry> listed = listBounties().value();
  for (const BountyEntry& entry : listed)
    out << " " << entry.kind << ":" << entry.charname << ":" << entry.credits;
  deleteBounty("beta01");
  out << " after " << hasBounty("beta01").value_or(true) << "\n";
  out << "tax " << getSystemTax(12345).value_or(-1) << "\n";
  // A refused statement, and the operations after it.
  test.refuseRow("mp_kills", "charfile", "refused01");
  addXp("refused01", 10);
  addXp("alpha01", 1);
  out << "xp " << getXp("alpha01").value_or(-1) << " refused " << getXp("refused01").value_or(-1) << "\n";
  rebuildCharacterIndex();
  out << test.sql("SELECT id, charfile, mp_id, charname, credits, skilltree FROM mp_chars ORDER BY id")
             .size();
  for (const std::string& row : test.sql("SELECT * FROM mp_kills ORDER BY charfile")) out << "\n" << row;
  out << "\n--- console\n" << test.console() << "--- standard error\n" << test.standardError();
  return out.str();
}

TEST_F(KeptConnectionTest, BothModesGiveTheSameResultsAndLines) {
  const std::string perOperation = storeScript(*this);
  exec("DROP TRIGGER refuse_mp_kills_INSERT");
  for (const char* table : {"mp_ids", "mpid_connect", "mp_chars", "mp_kills", "skills", "bountyhunt"})
    exec(std::string("DELETE FROM ") + table);
  clearOutput();
  SQLKeepConnection = true;
  const std::string kept = storeScript(*this);
  EXPECT_EQ(kept, perOperation);
  EXPECT_NE(kept.find("SQLException: refused refused01\n"), std::string::npos) << kept;
}

TEST_F(KeptConnectionTest, OneConnectionPerOperationByDefault) {
  addXp("alpha01", 5);
  EXPECT_EQ(settledConnections(0), std::vector<std::string>{});
  EXPECT_EQ(getXp("alpha01"), 5);
  EXPECT_EQ(settledConnections(0), std::vector<std::string>{});
}

TEST_F(KeptConnectionTest, TheKeptConnectionServesOneOperationAfterAnother) {
  SQLKeepConnection = true;
  addXp("alpha01", 5);
  const std::string id = keptId();
  EXPECT_EQ(getXp("alpha01"), 5);
  syncCharacters("acct", {"Alpha"}, {"alpha01"});
  EXPECT_EQ(keptId(), id);
  EXPECT_EQ(console(), "");
}

// The first exchange of an operation on a connection the server has dropped
// (as after a restart of the server) reconnects once; whatever the
// operation's first exchange is (a statement to prepare, a read prepared
// before, a transaction, a plain statement), it then succeeds as if nothing
// happened.
TEST_F(KeptConnectionTest, AConnectionTheServerDroppedIsOpenedAgain) {
  static const struct {
    const char* name;
    void (*operation)();
    const char* check;  // a query whose one value shows the operation's effect
    const char* expected;
    const char* console;
  } cases[] = {
      {"prepared statement first", [] { addXp("alpha01", 7); }, "SELECT xp FROM mp_kills", "7", ""},
      {"read prepared before first", [] { addXp("alpha01", getXp("alpha01") == 7 ? 1 : 100); },
       "SELECT xp FROM mp_kills", "8", ""},
      {"transaction first", [] { syncCharacters("acct", {"Alpha"}, {"alpha01"}); },
       "SELECT COUNT(*) FROM mp_chars WHERE mp_id = 'acct'", "1", ""},
      {"plain statement first", [] { rebuildCharacterIndex(); }, "SELECT MIN(id) FROM mp_chars", "1",
       "Index of mp_chars table has been rebuilt and AUTO_INCREMENT reset.\n"},
  };
  SQLKeepConnection = true;
  exec("INSERT INTO mp_chars (id, charfile, mp_id, charname, skilltree) VALUES (40, 'x', 'other', 'X', '')");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ensureAccount("acct");
    getXp("alpha01");  // the read is prepared on the kept connection
    const std::string before = keptId();
    kill(before);
    clearOutput();
    c.operation();
    EXPECT_EQ(console(), c.console);
    EXPECT_EQ(value(c.check), c.expected);
    const std::string after = keptId();
    EXPECT_NE(after, before);
    EXPECT_NE(after, "");
  }
}

// When the new connection fails too, the operation reports that failure once,
// with the line one connection per operation reports for it.
TEST_F(KeptConnectionTest, AServerThatStaysAwayIsReportedOnceAsWithoutTheKeptConnection) {
  SQLKeepConnection = true;
  addXp("alpha01", 5);
  kill(keptId());
  exec("DROP DATABASE `" + database.schema + "`");
  clearOutput();
  EXPECT_EQ(getXp("alpha01"), std::nullopt);
  const std::string kept = console();
  EXPECT_EQ(kept, "SQLException: Unknown database '" + database.schema + "'\n");

  SQLKeepConnection = false;
  clearOutput();
  EXPECT_EQ(getXp("alpha01"), std::nullopt);
  EXPECT_EQ(console(), kept);
}

// A failed operation may leave its connection in a state of its own (here an
// open transaction that was rolled back); the next operation gets a fresh
// connection, so its writes are committed as always.
TEST_F(KeptConnectionTest, AFailedOperationPassesNothingOn) {
  SQLKeepConnection = true;
  refuseRow("mp_chars", "charname", "Refused");
  ensureAccount("acct");
  const std::string before = keptId();
  syncCharacters("acct", {"Alpha", "Refused"}, {"alpha01", "refused01"});
  EXPECT_EQ(console(), "SQLException: refused Refused\n");
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_chars"), "0");
  addXp("alpha01", 3);
  EXPECT_EQ(value("SELECT xp FROM mp_kills WHERE charfile = 'alpha01'"),
            "3");  // seen from another connection
  EXPECT_NE(keptId(), before);
}

TEST_F(KeptConnectionTest, NewSettingsNeverReachTheOldConnection) {
  SQLKeepConnection = true;
  addXp("alpha01", 5);
  SQLServerDatabase = "vexa_no_such_schema";
  addXp("alpha01", 5);
  EXPECT_EQ(console(), "SQLException: Unknown database 'vexa_no_such_schema'\n");
  pointAtDatabase();
  EXPECT_EQ(getXp("alpha01"), 5);
}

TEST_F(KeptConnectionTest, SwitchingBackClosesTheKeptConnection) {
  SQLKeepConnection = true;
  addXp("alpha01", 5);
  keptId();
  SQLKeepConnection = false;
  EXPECT_EQ(getXp("alpha01"), 5);
  EXPECT_EQ(settledConnections(0), std::vector<std::string>{});
}

// The key of the [SQL] section: read as a boolean, not counted among the
// database keys, and back to one connection per operation when a later load
// does not name it.
TEST_F(KeptConnectionTest, TheSettingsFileSwitchesTheKeptConnectionOn) {
  testing_support::FixtureTree tree;
  pointAtDatabase();
  const std::string sqlSection = "[SQL]\nSQLServerIP = " + database.host +
                                 "\nSQLServerPort = " + database.port + "\nSQLServerUser = " + database.user +
                                 "\nSQLServerPass = " + database.password +
                                 "\nSQLServerDatabase = " + database.schema + "\n";
  static const struct {
    const char* line;
    bool kept;
  } cases[] = {{"SQLKeepConnection = true\n", true},
               {"SQLKeepConnection = false\n", false},
               {"", false},
               {"SQLKeepConnection = true\n", true},
               {"SQLKeepConnection = 0\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    tree.dir().write("EXE/flhook_plugins/VEXA/config.cfg",
                     "[Config]\nEnabled = false\n" + sqlSection + c.line);
    clearOutput();
    loadSettings();
    EXPECT_EQ(SQLKeepConnection, c.kept);
    EXPECT_NE(console().find("CONFIG LOADED: 5 ENTRYS\n"), std::string::npos) << console();
    EXPECT_EQ(settledConnections(c.kept ? 1 : 0).size(), c.kept ? 1u : 0u);
  }
}

// A rehash starts from nothing: the connection kept for the old settings is
// closed at once, also when the new file names no database at all.
TEST_F(KeptConnectionTest, ARehashClosesTheKeptConnection) {
  testing_support::FixtureTree tree;
  const std::string config = "[Config]\nEnabled = false\n[SQL]\nSQLServerIP = " + database.host +
                             "\nSQLServerPort = " + database.port + "\nSQLServerUser = " + database.user +
                             "\nSQLServerPass = " + database.password +
                             "\nSQLServerDatabase = " + database.schema + "\nSQLKeepConnection = true\n";
  static const struct {
    const char* what;
    const char* rehash;
  } cases[] = {{"no SQL section", "[Config]\nEnabled = true\n"},
               {"four of five keys",
                "[SQL]\nSQLServerIP = 127.0.0.1\nSQLServerPort = 1\nSQLServerUser = x\n"
                "SQLServerPass = x\nSQLKeepConnection = true\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.dir().write("EXE/flhook_plugins/VEXA/config.cfg", config);
    loadSettings();
    keptId();
    tree.dir().write("EXE/flhook_plugins/VEXA/config.cfg", c.rehash);
    clearOutput();
    loadSettings();
    EXPECT_EQ(settledConnections(0), std::vector<std::string>{});
    EXPECT_FALSE(databaseReady);
  }
}

}  // namespace
