// A transaction counts as committed only when the server answered its
// COMMIT, in both modes that wait. Through a proxy that withholds the COMMIT
// (the connection lost as it was sent, or no answer within SQLReadTimeout), a
// skill purchase is refused with its console line and leaves XP and levels
// as they were, and the transaction ends with CommitOutcomeUnknown, never
// with its COMMIT made again on another connection. A COMMIT that was
// answered is a commit, even when the connection is lost right after it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "connection_modes.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/store_operation.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "store_modes.h"
#include "support/withholding_proxy.h"

namespace {

using Withhold = QueryWithholdingProxy::Withhold;

const std::string kCharfile = "commit-test";
constexpr int kCost = 1000;
// The message of a COMMIT that was sent and never answered.
const std::string kLost =
    "Lost connection to server during query (the COMMIT was sent; whether it took effect is unknown)";

class CommitOutcome : public DbTest, public ::testing::WithParamInterface<ConnectionModeCase> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    useStoreMode(GetParam());
  }

  // A character with 5000 XP and all skills at level 0.
  void freshCharacter() const {
    exec("DELETE FROM mp_kills");
    exec("DELETE FROM skills");
    exec("INSERT INTO mp_kills (charfile, pve, xp) VALUES ('" + kCharfile + "', 3, 5000)");
    exec("INSERT INTO skills (charfile) VALUES ('" + kCharfile + "')");
  }
  // The plugin's connections go through `proxy`.
  void connectThrough(const QueryWithholdingProxy& proxy) {
    SQLServerIP = "127.0.0.1";
    SQLServerPort = proxy.port();
  }
  // XP and the level of Trade Credits Boost, as the database holds them.
  std::string progress() const {
    return value(
        "SELECT CONCAT(k.xp, ' ', s.tradecreditsboost) FROM mp_kills k JOIN skills s USING (charfile) "
        "WHERE charfile = '" +
        kCharfile + "'");
  }
  static WriteOutcome buyFirstLevel() {
    SkillLevels levels;
    levels.charfile = kCharfile;
    levels.tradecreditsboost = 1;
    return buySkillLevel(levels, kCost);
  }
};

TEST_P(CommitOutcome, APurchaseWhoseCommitWasLostIsRefusedAndKeepsNothing) {
  freshCharacter();
  QueryWithholdingProxy proxy(database, "COMMIT");
  connectThrough(proxy);
  proxy.withhold(Withhold::closing);
  clearOutput();
  EXPECT_EQ(buyFirstLevel(), WriteOutcome::refused);
  EXPECT_EQ(console(), "SQLException: " + kLost + "\n");
  EXPECT_EQ(proxy.withheld(), 1);
  EXPECT_EQ(proxy.forwarded(), 0);
  EXPECT_EQ(progress(), "5000 0");

  // The next purchase commits on a new connection.
  proxy.withhold(Withhold::no);
  clearOutput();
  EXPECT_EQ(buyFirstLevel(), WriteOutcome::stored);
  EXPECT_EQ(proxy.forwarded(), 1);
  EXPECT_EQ(progress(), std::to_string(5000 - kCost) + " 1");
  EXPECT_EQ(console(), "");
}

TEST_P(CommitOutcome, ATransactionWhoseCommitWasNotAnsweredEndsWithCommitOutcomeUnknown) {
  static const struct {
    const char* what;
    Withhold how;
    const char* limit;  // the note of the time limit that ended the wait
  } cases[] = {
      {"the connection lost as the COMMIT was sent", Withhold::closing, ""},
      {"no answer to the COMMIT", Withhold::silently, " (no answer within SQLReadTimeout = 1 s)"},
  };
  for (const auto& lost : cases) {
    SCOPED_TRACE(lost.what);
    freshCharacter();
    QueryWithholdingProxy proxy(database, "COMMIT");
    connectThrough(proxy);
    SQLReadTimeout = std::chrono::seconds(1);
    proxy.withhold(lost.how);
    const auto spend = [](sql::Connection& connection) {
      StoreSession(connection).update("UPDATE mp_kills SET xp = xp - 1 WHERE charfile = ?", {kCharfile});
    };
    try {
      currentConnectionMode().runTransaction(spend);
      ADD_FAILURE() << "the transaction ended without an error";
    } catch (const CommitOutcomeUnknown& error) {
      EXPECT_EQ(error.getErrorCode(), 2013);
      EXPECT_EQ(error.what(), kLost + lost.limit);
    }
    EXPECT_EQ(proxy.withheld(), 1);
    EXPECT_EQ(proxy.forwarded(), 0);
    EXPECT_EQ(progress(), "5000 0");
  }
}

TEST_P(CommitOutcome, ACommitThatWasAnsweredIsStoredWhateverFollows) {
  static const struct {
    const char* what;
    const char* watched;
    Withhold how;
  } cases[] = {
      {"a connection that stays", "COMMIT", Withhold::no},
      {"the connection lost before autocommit was back", "SET autocommit = 1", Withhold::closing},
  };
  for (const auto& answered : cases) {
    SCOPED_TRACE(answered.what);
    freshCharacter();
    QueryWithholdingProxy proxy(database, answered.watched);
    connectThrough(proxy);
    proxy.withhold(answered.how);
    clearOutput();
    EXPECT_EQ(buyFirstLevel(), WriteOutcome::stored);
    EXPECT_EQ(proxy.forwarded() + proxy.withheld(), 1);
    EXPECT_EQ(progress(), std::to_string(5000 - kCost) + " 1");
    // A write outside a transaction is committed on its own afterwards.
    EXPECT_EQ(addXp(kCharfile, 7), WriteOutcome::stored);
    EXPECT_EQ(progress(), std::to_string(5000 - kCost + 7) + " 1");
    EXPECT_EQ(console(), "");
  }
}

// Write-behind: a batch whose COMMIT reached the server while its answer was
// lost is found applied by the mark it wrote, and counts once.
using CommitOutcomeWriteBehind = DbTest;

TEST_F(CommitOutcomeWriteBehind, ABatchWhoseAnswerWasLostIsStoredOnce) {
  useStoreMode(StoreMode::writeBehind);
  exec("INSERT INTO mp_kills (charfile, pve, xp) VALUES ('" + kCharfile + "', 0, 0)");
  QueryWithholdingProxy proxy(database, "COMMIT");
  SQLServerIP = "127.0.0.1";
  SQLServerPort = proxy.port();
  addXp(kCharfile, 100);  // the worker connects and commits once
  settleWriteBehind();
  proxy.withhold(Withhold::answerLostOnce);
  clearOutput();
  for (int i = 0; i < 3; ++i) {
    addXp(kCharfile, 10);
    addPveKill(kCharfile);
  }
  settleWriteBehind();
  EXPECT_EQ(proxy.withheld(), 1);
  EXPECT_EQ(value("SELECT CONCAT(pve, ' ', xp) FROM mp_kills WHERE charfile = '" + kCharfile + "'"), "3 130");
  EXPECT_EQ(getXp(kCharfile), 130);
  EXPECT_NE(console().find("queued writes were stored already (the answer to their commit was lost); not "
                           "stored again\n"),
            std::string::npos)
      << console();
}

INSTANTIATE_TEST_SUITE_P(Connections, CommitOutcome,
                         ::testing::Values(ConnectionModeCase::connectionPerOperation,
                                           ConnectionModeCase::keptConnection),
                         connectionModeCaseName);

}  // namespace
