// The database goes away in the middle of play and comes back: while it is
// down every operation reports "SQLException: " (the skill reads "SQL
// Exception: " on the standard error stream) and gives its neutral result,
// nothing escapes a callback, nobody is paid twice or charged for nothing;
// after the restart everything works again with the plugin as it was. Each
// case runs with a connection per operation and with the kept connection
// (SQLKeepConnection), which must notice the restart and connect anew. With
// the write-behind queue (SQLWriteBehind) play goes on through the outage
// from memory, and nothing earned meanwhile is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "common/player.h"
#include "connection_modes.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "frame/plugin.h"
#include "frame/settings.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "missions/mission_state.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "private_server.h"
#include "server/admin.h"
#include "server/server.h"
#include "unit/sample_server.h"
#include "util/utf8.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

constexpr uint kAlice = 1;  // docked at Li01_01_Base
constexpr uint kBob = 2;    // in space, targeting Carol, grouped with her
constexpr uint kCarol = 3;  // in space next to Bob

uint ship(uint client) {
  return sim::world().clients[client].shipID;
}

class DatabaseOutage : public ::testing::TestWithParam<ConnectionModeCase> {
 protected:
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    // The server comes up with the first case; a server that does not come
    // up fails the case (it is never skipped).
    if (!server_) {
      try {
        server_ = new PrivateServer();
      } catch (const std::exception& error) {
        FAIL() << error.what();
      }
    }
    sample_ = std::make_unique<SampleServer>();
    database_ = sim::createFreshDatabase(server_->settings(), VEXA_SOURCE_DIR "/db/schema.sql",
                                         VEXA_SOURCE_DIR "/db/seed_skills.sql");
    SQLServerIP = database_.host;
    SQLServerPort = database_.port;
    SQLServerUser = database_.user;
    SQLServerPass = database_.password;
    SQLServerDatabase = database_.schema;
    databaseReady = true;
    useConnectionMode(GetParam());
    sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA", &VexaSettleStore);
    pluginEnabled = true;
    preloadStoreCaches();  // as the start-up does
    savedStderr_ = std::cerr.rdbuf(stderr_.rdbuf());

    SampleServer::play(kAlice, "alice", L"Alice");
    SampleServer::play(kBob, "bob", L"Bob");
    SampleServer::play(kCarol, "carol", L"Carol");
    sim::launch(kBob);
    sim::launch(kCarol);
    sim::formGroup({kBob, kCarol});
    sim::setTarget(kBob, ship(kCarol));
    sim::setCash(kBob, 10000);
  }

  void TearDown() override {
    if (!server_) return;
    if (!server_->running()) server_->resume();
    std::cerr.rdbuf(savedStderr_);
    resetPluginKeepingGameData();
    sim::pluginHost().clear();
    sample_.reset();
    sim::runSql(database_, "DROP DATABASE `" + database_.schema + "`");
  }

  static int cash(const std::wstring& name) { return sim::character(name)->cash; }
  std::string value(const std::string& query) const {
    settleWriteBehind();
    const Lines rows = sim::runSql(database_, query);
    return rows.empty() ? "<no row>" : rows.front();
  }

  // The database errors reported so far: console lines of the store and
  // standard-error lines of the skill reads.
  int errorsReported() const {
    return occurrences(sim::transcript().consoleText(), "SQLException: ") +
           occurrences(stderr_.str(), "SQL Exception: ");
  }
  // No error escaped a callback to the host.
  static bool nothingEscaped() {
    for (const sim::Event& e : sim::transcript().events())
      if (e.tag == "error") return false;
    return true;
  }

  // The lines with `tag` that an action produced.
  static Lines after(const std::string& tag, const std::function<void()>& action) {
    const std::size_t from = sim::transcript().size();
    action();
    Lines lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, tag)) lines.push_back(e->text);
    return lines;
  }
  static void orderBounty(uint client, int amount) {
    sim::launcherRequest(client, '6', "SETBOUNTY:" + std::to_string(amount));
  }
  static Lines askNewTarget(uint client) {
    return after("launcher " + std::to_string(client),
                 [&] { sim::launcherRequest(client, '6', "NEWTARGET"); });
  }
  static void destroy(uint victim, uint killer) { sim::destroyShip(ship(victim), ship(killer), DC_GUN); }
  // Alice holds a trade mission of 5 gold to her own base, worth 50000, and 10 gold.
  static void giveAliceAGoldMission() {
    TradeMission gold;
    gold.good.nickname = "commodity_gold";
    gold.destinationBaseId = CreateID("Li01_01_Base");
    gold.destinationSystemId = CreateID("Li01");
    gold.destinationBaseNickname = "Li01_01_Base";
    gold.jumps = 1;
    gold.reward = 50000;
    gold.amount = 5;
    missionsFor(characterFileOf(L"Alice")).activeTrade = gold;
    sim::activeCharacter(kAlice)->cargo[CreateID("commodity_gold")] = 10;
  }

  // Runs every request of `requests()`: while the database is down each one
  // reports a database error and gives its neutral replies; while it is up
  // each gives its reply without an error.
  void expectRequests(bool down) const;

  static PrivateServer* server_;
  sim::DbSettings database_;

 private:
  std::unique_ptr<SampleServer> sample_;
  std::ostringstream stderr_;
  std::streambuf* savedStderr_ = nullptr;
};

PrivateServer* DatabaseOutage::server_ = nullptr;

TEST_P(DatabaseOutage, BountyCreditsComeBackAndNoBountyIsPaidWhileTheDatabaseIsDown) {
  orderBounty(kBob, 1000);
  ASSERT_EQ(value("SELECT credits FROM bountyhunt"), "1000");
  ASSERT_EQ(cash(L"Bob"), 9000);

  server_->halt();
  int errors = errorsReported();
  // The order takes the credits and, as the store cannot keep the bounty, gives them back.
  const Lines moved = after("cash", [] { orderBounty(kBob, 500); });
  EXPECT_EQ(moved, (Lines{"Bob -500 = 8500", "Bob +500 = 9000"}));
  EXPECT_GT(errorsReported(), errors);
  errors = errorsReported();
  EXPECT_EQ(askNewTarget(kBob), (Lines{"54 \"TARGETHASNOBOUNTY\""}));
  EXPECT_GT(errorsReported(), errors);
  // The carrier is destroyed: the bounty cannot be read, so nobody is paid and it stays.
  errors = errorsReported();
  EXPECT_TRUE(after("cash", [] { destroy(kCarol, kBob); }).empty());
  EXPECT_GT(errorsReported(), errors);
  EXPECT_EQ(cash(L"Bob"), 9000);

  server_->resume();
  EXPECT_EQ(value("SELECT credits FROM bountyhunt"), "1000");
  sim::launch(kCarol);
  sim::setTarget(kBob, ship(kCarol));
  orderBounty(kBob, 500);
  EXPECT_EQ(value("SELECT credits FROM bountyhunt"), "1500");
  EXPECT_EQ(cash(L"Bob"), 8500);
  EXPECT_EQ(askNewTarget(kBob), (Lines{"54 \"TARGETHASBOUNTY\""}));
  EXPECT_EQ(after("cash", [] { destroy(kCarol, kBob); }), (Lines{"Bob +1500 = 10000"}));
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt"), "0");
  EXPECT_TRUE(nothingEscaped());
}

TEST_P(DatabaseOutage, MissionCompletionsWaitForTheDatabaseAndPayOnce) {
  giveAliceAGoldMission();

  // Bob's encounter is over: every wave was spawned and no wave ship is left.
  PveMission& pve = missionsFor(characterFileOf(L"Bob")).activePve;
  pve.holderName = L"Bob";
  pve.systemId = sim::world().clients[kBob].systemID;
  pve.triggered = true;
  pve.waves = pve.wavesSpawned = 1;
  pve.reward = 100000;

  server_->halt();
  int errors = errorsReported();
  const Lines sale = after("chat 1", [] { sim::sell(kAlice, "commodity_gold", 5); });
  EXPECT_TRUE(sale.empty()) << sale.front();
  EXPECT_GT(errorsReported(), errors);
  EXPECT_EQ(missionsFor(characterFileOf(L"Alice")).activeTrade.delivered, 5);
  errors = errorsReported();
  EXPECT_TRUE(after("cash", [] { sim::advanceTime(3000); }).empty());
  EXPECT_GT(errorsReported(), errors);
  EXPECT_FALSE(isEmpty(missionsFor(characterFileOf(L"Bob")).activePve));

  server_->resume();
  // The next tick pays each member of the group once; later ticks pay nothing more.
  EXPECT_EQ(after("cash", [] { sim::advanceTime(1000); }),
            (Lines{"Bob +100000 = 110000", "Carol +100000 = 102000"}));
  EXPECT_TRUE(isEmpty(missionsFor(characterFileOf(L"Bob")).activePve));
  EXPECT_TRUE(after("cash", [] { sim::advanceTime(3000); }).empty());
  EXPECT_EQ(value("SELECT xp FROM mp_kills WHERE charfile = '" + characterFileOf(L"Carol") + "'"), "500");

  // The trade mission completes on the next sale, paid once.
  std::size_t from = sim::transcript().size();
  const int before = cash(L"Alice");
  EXPECT_EQ(after("cash", [] { sim::sell(kAlice, "commodity_gold", 1); }),
            (Lines{"Alice +50000 = " + std::to_string(before + 50000)}));
  const Lines completion = SampleServer::chat(kAlice, from);
  ASSERT_FALSE(completion.empty());
  EXPECT_EQ(completion.front(), "Mission completed! Reward: 50000 Credits.");
  EXPECT_TRUE(isEmpty(missionsFor(characterFileOf(L"Alice")).activeTrade));
  EXPECT_EQ(value("SELECT xp FROM mp_kills WHERE charfile = '" + characterFileOf(L"Alice") + "'"), "1000");
  from = sim::transcript().size();
  EXPECT_TRUE(after("cash", [] { sim::sell(kAlice, "commodity_gold", 1); }).empty());
  EXPECT_TRUE(SampleServer::chat(kAlice, from).empty());
  EXPECT_TRUE(nothingEscaped());
}

TEST_P(DatabaseOutage, ARestartBetweenTwoOperationsGoesUnnoticed) {
  orderBounty(kBob, 100);
  ASSERT_EQ(value("SELECT credits FROM bountyhunt"), "100");
  server_->halt();
  server_->resume();
  // Nothing was asked while the server was away: the next operations find it
  // back at once (the kept connection connects anew) and report nothing.
  const int errors = errorsReported();
  orderBounty(kBob, 200);
  EXPECT_EQ(value("SELECT credits FROM bountyhunt"), "300");
  EXPECT_EQ(cash(L"Bob"), 9700);
  const Lines sheet = after("chat 2", [] { sim::say(kBob, L"/char", 0x10001); });
  ASSERT_GE(sheet.size(), 2u);
  EXPECT_EQ(sheet[1], "Current XP: 0");
  EXPECT_EQ(errorsReported(), errors);
  EXPECT_TRUE(nothingEscaped());
}

// What players do, and what each gives while the database is down.
struct Request {
  const char* what;
  std::function<void()> run;
  std::string tag;      // where its reply shows ("chat 2", "launcher 1", ...)
  Lines whileDown;      // its replies while the database is down
  std::string whileUp;  // a reply that shows once the database is back
};

std::vector<Request> requests() {
  const std::string taxOfLi01 = std::to_string(CreateID("Li01"));
  return {
      {"/char", [] { sim::say(kBob, L"/char", 0x10001); }, "chat 2", {}, "Current XP: 0"},
      {"/skill PVE1", [] { sim::say(kBob, L"/skill PVE1", 0x10001); }, "chat 2", {}, "Not enough XP"},
      {"/register",
       [] { sim::say(kAlice, L"/register", 0x10001); },
       "chat 1",
       {"Error: Cant save Pin!"},
       "Use this PIN with your Launcher: "},
      {"character sheet", [] { sim::launcherRequest(kBob, 'c', ""); }, "launcher 2", {}, "99 \"XP:0;"},
      {"area tax",
       [=] { sim::launcherRequest(kBob, '4', "GET:AREATAX:" + taxOfLi01); },
       "launcher 2",
       {"52 \"SET:AREATAX:0\""},
       "52 \"SET:AREATAX:"},
      {"bounty list",
       [] { sim::launcherRequest(kBob, 'M', "GET"); },
       "launcher 2",
       {"77 \"No missions available.\""},
       "77 \"MissionID:PVP1;Type:BOUNTY;Charname:Carol;Reward:700|\""},
      {"NPC kill",
       [] {
         const uint npc = sim::placeNpc(sim::world().clients[kBob].systemID, Vector{0, 0, 0}, "li_n_grp");
         sim::destroyShip(npc, ship(kBob), DC_GUN);
       },
       "chat 2",
       {},
       "Earned 50 XP! Current XP: "},
  };
}

void DatabaseOutage::expectRequests(bool down) const {
  for (const Request& r : requests()) {
    SCOPED_TRACE(std::string(r.what) + (down ? " while down" : " while up"));
    const int errors = errorsReported();
    const Lines replies = after(r.tag, r.run);
    if (down) {
      EXPECT_EQ(replies, r.whileDown);
      EXPECT_GT(errorsReported(), errors);
    } else {
      bool shown = false;
      for (const std::string& line : replies) shown = shown || line.find(r.whileUp) != std::string::npos;
      EXPECT_TRUE(shown) << testing::PrintToString(replies);
      EXPECT_EQ(errorsReported(), errors);
    }
  }
}

TEST_P(DatabaseOutage, EveryRequestGivesItsNeutralResultThroughTwoOutages) {
  orderBounty(kBob, 700);
  for (int outage = 1; outage <= 2; ++outage) {
    SCOPED_TRACE("outage " + std::to_string(outage));
    server_->halt();
    expectRequests(true);
    // A player who arrives now is still let in and asked to register.
    const uint client = 3 + outage;
    const std::wstring name = outage == 1 ? L"Dave" : L"Erin";
    const Lines arrival = after("chat " + std::to_string(client),
                                [&] { SampleServer::play(client, outage == 1 ? "dave" : "erin", name); });
    EXPECT_EQ(arrival.front(),
              "This ID is not connected to an Discord Account. Please type /register to connect this ID!");
    server_->resume();
    sim::runSql(database_, "DELETE FROM mp_kills");
    expectRequests(false);
  }
  EXPECT_EQ(value("SELECT credits FROM bountyhunt"), "700");
  EXPECT_TRUE(nothingEscaped());
}

INSTANTIATE_TEST_SUITE_P(Connections, DatabaseOutage,
                         ::testing::Values(ConnectionModeCase::connectionPerOperation,
                                           ConnectionModeCase::keptConnection),
                         connectionModeCaseName);

// The same outage with the write-behind queue: the players are served from
// memory, and what they earn is stored once the database is back.
using WriteBehindOutage = DatabaseOutage;

TEST_P(WriteBehindOutage, KillsBountiesAndTheirXpMadeWhileTheDatabaseIsDownAreStoredAfterIt) {
  orderBounty(kBob, 1000);
  ASSERT_EQ(value("SELECT credits FROM bountyhunt"), "1000");
  const std::string bob = characterFileOf(L"Bob");

  server_->halt();
  const int errors = errorsReported();
  const uint npc = sim::placeNpc(sim::world().clients[kBob].systemID, Vector{0, 0, 0}, "li_n_grp");
  EXPECT_EQ(after("chat 2", [&] { sim::destroyShip(npc, ship(kBob), DC_GUN); }),
            (Lines{"Earned 50 XP! Current XP: 50."}));
  // The order is kept: no refund.
  EXPECT_EQ(after("cash", [] { orderBounty(kBob, 500); }), (Lines{"Bob -500 = 8500"}));
  EXPECT_EQ(askNewTarget(kBob), (Lines{"54 \"TARGETHASBOUNTY\""}));
  // The carrier is destroyed: the bounty is claimed once the database takes
  // the claim, and only then paid.
  EXPECT_TRUE(after("cash", [] { destroy(kCarol, kBob); }).empty());
  const int64_t xpInMemory = getXp(bob).value_or(0);
  EXPECT_GT(xpInMemory, 50);
  settleWriteBehind();  // returns once the worker found the database away
  EXPECT_EQ(errorsReported(), errors);
  EXPECT_TRUE(writeBehindWaitsForDatabase());

  server_->resume();
  EXPECT_EQ(after("cash", [] { settleWriteBehind(); }), (Lines{"Bob +1500 = 10000"}));
  EXPECT_EQ(value("SELECT xp FROM mp_kills WHERE charfile = '" + bob + "'"), std::to_string(xpInMemory));
  EXPECT_EQ(value("SELECT pve FROM mp_kills WHERE charfile = '" + bob + "'"), "1");
  EXPECT_EQ(value("SELECT pvp FROM mp_kills WHERE charfile = '" + bob + "'"), "1");
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt"), "0");
  EXPECT_FALSE(writeBehindWaitsForDatabase());
  EXPECT_EQ(errorsReported(), errors);
  const std::string console = sim::transcript().consoleText();
  EXPECT_EQ(occurrences(console, "VEXA: the database does not answer ("), 1);
  EXPECT_EQ(occurrences(console, "VEXA: the database answers again; the write queue goes on ("), 1);
  EXPECT_TRUE(nothingEscaped());
}

TEST_P(WriteBehindOutage, AMissionCompletedWhileTheDatabaseIsDownPaysAtOnceAndItsXpIsStoredAfter) {
  giveAliceAGoldMission();
  const int before = cash(L"Alice");

  server_->halt();
  std::size_t from = sim::transcript().size();
  EXPECT_EQ(after("cash", [] { sim::sell(kAlice, "commodity_gold", 5); }),
            (Lines{"Alice +50000 = " + std::to_string(before + 50000)}));
  const Lines completion = SampleServer::chat(kAlice, from);
  ASSERT_FALSE(completion.empty());
  EXPECT_EQ(completion.front(), "Mission completed! Reward: 50000 Credits.");
  EXPECT_TRUE(isEmpty(missionsFor(characterFileOf(L"Alice")).activeTrade));
  // A second sale pays nothing.
  from = sim::transcript().size();
  EXPECT_TRUE(after("cash", [] { sim::sell(kAlice, "commodity_gold", 1); }).empty());
  EXPECT_TRUE(SampleServer::chat(kAlice, from).empty());

  server_->resume();
  EXPECT_EQ(value("SELECT xp FROM mp_kills WHERE charfile = '" + characterFileOf(L"Alice") + "'"), "1000");
  EXPECT_TRUE(nothingEscaped());
}

INSTANTIATE_TEST_SUITE_P(Connections, WriteBehindOutage, ::testing::Values(ConnectionModeCase::writeBehind),
                         connectionModeCaseName);

// The admin commands that only read, while the database is down: in
// write-behind mode "vexa char", "vexa bounty list" and "vexa status" answer
// from memory and say so, before the worker has found the database away and
// after; the modes that wait answer "ERR database error" as before.
using AdminReadsInAnOutage = DatabaseOutage;

TEST_P(AdminReadsInAnOutage, WriteBehindAnswersFromMemoryAndTheOtherModesGiveADatabaseError) {
  const bool fromMemory = GetParam() == ConnectionModeCase::writeBehind;
  databaseReady = true;     // as a start-up with a complete [SQL] section leaves it, for "vexa status"
  orderBounty(kBob, 1000);  // on Carol
  const uint npc = sim::placeNpc(sim::world().clients[kBob].systemID, Vector{0, 0, 0}, "li_n_grp");
  sim::destroyShip(npc, ship(kBob), DC_GUN);
  ASSERT_EQ(value("SELECT credits FROM bountyhunt"), "1000");
  const std::string carol = characterFileOf(L"Carol");
  const auto admin = [](const std::wstring& line) {
    return after("admin", [&] { sim::runAdminLine(line, RIGHT_SUPERADMIN); });
  };
  const auto has = [](const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  const std::string fromMemoryLine = "from memory: the database does not answer";

  server_->halt();
  // Twice: first with no write waiting (the read finds the database away),
  // then once the worker waits for it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "no write waiting" : "the worker waits for the database");
    if (round == 1) {
      sim::destroyShip(sim::placeNpc(sim::world().clients[kBob].systemID, Vector{0, 0, 0}, "li_n_grp"),
                       ship(kBob), DC_GUN);
      settleWriteBehind();
      EXPECT_EQ(writeBehindWaitsForDatabase(), fromMemory);
    }
    const Lines bob = admin(L"vexa char Bob");
    const Lines carolLines = admin(L"vexa char " + fromUtf8(carol));
    const Lines bounties = admin(L"vexa bounty list");
    const Lines status = admin(L"vexa status");
    if (!fromMemory) {
      EXPECT_EQ(bob, (Lines{"ERR database error"}));
      EXPECT_EQ(carolLines, (Lines{"ERR database error"}));
      EXPECT_EQ(bounties, (Lines{"ERR database error"}));
      EXPECT_FALSE(has(status, fromMemoryLine));
      EXPECT_EQ(status.back(), "OK");
      continue;
    }
    ASSERT_FALSE(bob.empty());
    EXPECT_EQ(bob.front(), fromMemoryLine);
    EXPECT_TRUE(has(bob, "character: Bob, file " + characterFileOf(L"Bob"))) << bob.size();
    EXPECT_TRUE(has(bob, round == 0 ? "XP: 50" : "XP: 100"));
    EXPECT_TRUE(has(bob, round == 0 ? "kills: 1 PvE, 0 PvP" : "kills: 2 PvE, 0 PvP"));
    EXPECT_TRUE(has(bob, "bounty: none"));
    EXPECT_TRUE(has(bob, "account: not in memory"));
    EXPECT_EQ(bob.back(), "OK");
    // By his file: the host knows the character in game whose file it is.
    ASSERT_FALSE(carolLines.empty());
    EXPECT_EQ(carolLines.front(), fromMemoryLine);
    EXPECT_TRUE(has(carolLines, "bounty: 1000"));
    EXPECT_EQ(bounties, (Lines{fromMemoryLine, "Carol (file " + carol + "): 1000", "OK"}));
    EXPECT_TRUE(has(status, fromMemoryLine));
    EXPECT_EQ(status.back(), "OK");
  }
  if (fromMemory) {
    // What memory does not hold it cannot tell.
    EXPECT_EQ(admin(L"vexa char Nobody"),
              (Lines{"ERR character not found (the database does not answer: only the host's names are "
                     "searched)"}));
    forgetStoreCaches();
    EXPECT_EQ(admin(L"vexa char Bob"),
              (Lines{"ERR the database does not answer, and memory holds nothing of Bob"}));
    EXPECT_EQ(admin(L"vexa bounty list"), (Lines{"ERR database error"}));
  }

  server_->resume();
  settleWriteBehind();
  const Lines back = admin(L"vexa bounty list");
  EXPECT_EQ(back, (Lines{"Carol (file " + carol + "): 1000", "OK"}));
  EXPECT_TRUE(nothingEscaped());
}

INSTANTIATE_TEST_SUITE_P(Modes, AdminReadsInAnOutage, allConnectionModes(), connectionModeCaseName);

}  // namespace
