// A bounty is paid once, to one hunter, by one server: the kill claims it,
// taking its row in the transaction that records the claim, and a claim is
// paid to its hunter once and removed. A bounty another server took first
// pays nothing; a claim whose commit answer was lost, or that a crash left
// unpaid, is paid once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ledger.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/server_identity.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "game/world.h"
#include "output/transcript.h"
#include "progression/bounty_payout.h"
#include "sample_db_test.h"
#include "server/server.h"
#include "store_modes.h"
#include "support/withholding_proxy.h"
#include "unit/sample_server.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

constexpr uint kAlice = 1;  // the hunter
constexpr uint kBob = 2;    // carries the bounty

uint ship(uint client) {
  return sim::world().clients[client].shipID;
}

class BountyClaim : public SampleDbTest, public ::testing::WithParamInterface<StoreMode> {
 protected:
  void SetUp() override {
    SampleDbTest::SetUp();
    useStoreMode(GetParam());
    ledgerEnabled = true;
  }

  // Alice and Bob in space, Bob carrying `credits` of bounty that the
  // plugin has seen.
  void huntWithBounty(int64_t credits) {
    SampleServer::play(kAlice, "alice", L"Alice");
    SampleServer::play(kBob, "bob", L"Bob");
    sim::launch(kAlice);
    sim::launch(kBob);
    addBounty(bob(), "Bob", credits);
    ASSERT_EQ(hasBounty(bob()), true);
  }
  static std::string alice() { return characterFileOf(L"Alice"); }
  static std::string bob() { return characterFileOf(L"Bob"); }

  // What happens to Alice when she destroys Bob: her cash changes and chat
  // lines, the claim's answer included.
  static Lines destroyBob() {
    const std::size_t from = sim::transcript().size();
    sim::setTarget(kAlice, ship(kBob));
    sim::destroyShip(ship(kBob), ship(kAlice), DC_GUN);
    settleWriteBehind();
    return aliceEvents(from);
  }
  static Lines aliceEvents(std::size_t from) {
    Lines lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "cash"))
      if (e->text.rfind("Alice ", 0) == 0) lines.push_back(e->text);
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "chat 1"))
      if (e->text.rfind("Payed", 0) == 0) lines.push_back(e->text);
    return lines;
  }
  int aliceCash() const { return sim::activeCharacter(kAlice)->cash; }
  std::string claims() const { return value("SELECT COUNT(*) FROM vexa_bounty_claims"); }
};

TEST_P(BountyClaim, ABountyIsPaidOnceAndItsClaimRemoved) {
  huntWithBounty(1500);
  const int before = aliceCash();
  EXPECT_EQ(destroyBob(), (Lines{"Alice +1500 = " + std::to_string(before + 1500), "Payed 1,500Credits"}));
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt"), "0");
  EXPECT_EQ(claims(), "0");
  EXPECT_EQ(sql("SELECT kind, credits FROM vexa_ledger WHERE kind = 'bounty payout'"),
            Lines{"bounty payout | 1500"});
  // Bob again: nothing left to pay.
  if (ship(kBob) == 0) sim::launch(kBob);
  EXPECT_EQ(destroyBob(), Lines{});
}

// Another server's claim took the row after this one last read it.
TEST_P(BountyClaim, ABountyAnotherServerClaimedFirstPaysNothing) {
  huntWithBounty(1500);
  exec("DELETE FROM bountyhunt");
  EXPECT_EQ(destroyBob(), Lines{});
  EXPECT_EQ(claims(), "0");
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_ledger WHERE kind = 'bounty payout'"), "0");
}

TEST_P(BountyClaim, OfTwoServersClaimingOneBountyOnlyTheFirstGetsIt) {
  huntWithBounty(1500);
  claimBounty(bob(), "Bob", alice(), "Alice", "server A");
  claimBounty(bob(), "Bob", alice(), "Alice", "server B");
  settleWriteBehind();
  EXPECT_EQ(sql("SELECT server, charfile, hunter_name, credits FROM vexa_bounty_claims"),
            Lines{"server A | " + bob() + " | Alice | 1500"});
}

// A claim the database holds and its server never paid (it crashed, or the
// answer was lost) is paid when the server next reads its claims, once; a
// claim of another server is left to it.
TEST_P(BountyClaim, AClaimLeftUnpaidIsPaidOnceByItsOwnServer) {
  SampleServer::play(kAlice, "alice", L"Alice");
  exec(
      "INSERT INTO vexa_bounty_claims (server, charfile, charname, hunter_charfile, hunter_name, credits) "
      "VALUES ('" +
      serverIdentity() + "', 'f_bob', 'Bob', '" + alice() +
      "', 'Alice', 700), ('another server', 'f_bob', 'Bob', '" + alice() + "', 'Alice', 500)");
  const int before = aliceCash();
  const std::size_t from = sim::transcript().size();
  payOpenBountyClaims();
  settleWriteBehind();
  payOpenBountyClaims();
  settleWriteBehind();
  EXPECT_EQ(aliceEvents(from), (Lines{"Alice +700 = " + std::to_string(before + 700), "Payed 700Credits"}));
  EXPECT_EQ(sql("SELECT server, credits FROM vexa_bounty_claims"), Lines{"another server | 500"});
}

// What the hunter's cash cannot take stays on the carrier as bounty.
TEST_P(BountyClaim, TheRestPastTheCashLimitStaysAsBounty) {
  huntWithBounty(1500);
  sim::setCash(kAlice, 2'147'483'000);
  EXPECT_EQ(destroyBob(), (Lines{"Alice +647 = 2147483647", "Payed 647Credits"}));
  EXPECT_EQ(sql("SELECT charname, credits FROM bountyhunt"), Lines{"Bob | 853"});
  EXPECT_EQ(claims(), "0");
}

INSTANTIATE_TEST_SUITE_P(Modes, BountyClaim, ::testing::ValuesIn(kStoreModes), storeModeName);

// Write-behind: the COMMIT of the claim reaches the server, its answer is
// lost; the worker finds the batch applied by its mark, and the claim is
// still paid, once.
using BountyClaimWriteBehind = SampleDbTest;

TEST_F(BountyClaimWriteBehind, AClaimWhoseCommitAnswerWasLostIsPaidOnce) {
  useStoreMode(StoreMode::writeBehind);
  QueryWithholdingProxy proxy(database, "COMMIT");
  SQLServerIP = "127.0.0.1";
  SQLServerPort = proxy.port();
  SampleServer::play(kAlice, "alice", L"Alice");
  SampleServer::play(kBob, "bob", L"Bob");
  sim::launch(kAlice);
  sim::launch(kBob);
  addBounty(characterFileOf(L"Bob"), "Bob", 1500);
  ASSERT_EQ(hasBounty(characterFileOf(L"Bob")), true);
  settleWriteBehind();
  const int before = sim::activeCharacter(kAlice)->cash;
  proxy.withhold(QueryWithholdingProxy::Withhold::answerLostOnce);
  const std::size_t from = sim::transcript().size();
  sim::setTarget(kAlice, ship(kBob));
  sim::destroyShip(ship(kBob), ship(kAlice), DC_GUN);
  settleWriteBehind();
  settleWriteBehind();
  EXPECT_EQ(proxy.withheld(), 1);
  Lines cash;
  for (const sim::Event* e : sim::transcript().eventsFrom(from, "cash")) cash.push_back(e->text);
  EXPECT_EQ(cash, Lines{"Alice +1500 = " + std::to_string(before + 1500)});
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_bounty_claims"), "0");
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt"), "0");
}

}  // namespace
