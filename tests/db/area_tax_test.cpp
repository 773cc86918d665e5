// The launcher's area-tax requests: the tax query, and the buoy order refused
// below the tax of the named system (or of the player's own with
// TaxOwnSystem) and charged when granted, up to BuoyLimit buoys a character.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "channel/area_tax.h"
#include "channel/client_channel.h"
#include "channel/client_requests.h"
#include "channel/layout.h"
#include "common/guards.h"
#include "db_test.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "output/transcript.h"
#include "server/server.h"
#include "store_modes.h"
#include "unit/sim_fixture_tree.h"

namespace {

// Runs launcher requests against a simulated server and a test database, and judges them by what
// the player gets: launcher lines, cash and buoys. SetUp gives two systems a tax and puts Alice,
// client 1, into space in Li01. The tests then hand request text to handleAreaTaxRequest, or once
// to handleLauncherMessage, which acknowledges it first. Each check notes the transcript's size
// beforehand and reads only the events after it. Refusals also leave entries in the global
// pendingMessages, and the switches in guards are global too, so tests that loop over cases reset
// what their next case depends on.
class AreaTax : public DbTest {
 protected:
  // The tax rows are keyed by the IDs the simulator gives the two systems, so the lookups must
  // come before the INSERT. The login steps build on each other: account, character, selection,
  // launch. Without the launch an order would fail as not in space.
  void SetUp() override {
    DbTest::SetUp();
    tree_ = std::make_unique<testing_support::FixtureTree>();
    li01_ = sim::systemByNickname("Li01")->info->id;
    li02_ = sim::systemByNickname("Li02")->info->id;
    exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (" + std::to_string(li01_) +
         ", 'Li01', '5000'), (" + std::to_string(li02_) + ", 'Li02', '800')");
    sim::login(1, "alice");
    sim::createCharacter(1, L"Alice", "PLAYER_PVE");
    sim::selectCharacter(1, L"Alice");
    sim::launch(1);
  }
  // Undoes SetUp in reverse: the fixture tree goes first, the database base class last.
  void TearDown() override {
    tree_.reset();
    DbTest::TearDown();
  }

  // Gives the text of the events with this tag from position `from` on. The texts are copied out
  // of the transcript, so the result can be compared with a plain list of strings.
  static std::vector<std::string> events(std::size_t from, const std::string& tag) {
    std::vector<std::string> lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, tag)) lines.push_back(e->text);
    return lines;
  }
  static int cash() { return sim::character(L"Alice")->cash; }
  // Builds a well-formed order with a fixed position, naming `system` as the one whose tax is
  // meant. The player's own system is not part of the text.
  std::string order(uint system) const {
    return "SET:Player_POS:100.5,-20,3000;" + std::to_string(system) + ";";
  }

  uint li01_ = 0;
  uint li02_ = 0;

 private:
  std::unique_ptr<testing_support::FixtureTree> tree_;
};

// The number is read like a C conversion: leading blanks are skipped and text after the digits is
// ignored, so " <Li02>xyz" still answers 800. An unknown system answers 0, while a request without
// digits, or with a number too large even for 64 bits, gets no answer at all. The keyword is
// case-sensitive.
TEST_F(AreaTax, TaxQueries) {
  static const struct {
    std::string text;
    std::vector<std::string> replies;
  } cases[] = {
      {"GET:AREATAX:", {}},
      {"GET:AREATAX", {}},
      {"GET:AREATAX:" + std::to_string(li01_), {"52 \"SET:AREATAX:5000\""}},
      {"GET:AREATAX: " + std::to_string(li02_) + "xyz", {"52 \"SET:AREATAX:800\""}},
      {"GET:AREATAX:4294967296" /* 2^32: the low 32 bits are system 0 */, {"52 \"SET:AREATAX:0\""}},
      {"GET:AREATAX:12345", {"52 \"SET:AREATAX:0\""}},
      {"GET:AREATAX:abc", {}},
      {"GET:AREATAX:99999999999999999999", {}},
      {"GET:areatax:1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t from = sim::transcript().size();
    handleAreaTaxRequest(1, c.text);
    EXPECT_EQ(events(from, "launcher 1"), c.replies);
  }
}

// The leading '4' is the request byte and not part of the text the tax query reads. linesFrom
// returns the lines of all tags in order, so this also fixes that the acknowledgement comes before
// the answer.
TEST_F(AreaTax, RequestByteFourIsAcknowledgedThenAnswered) {
  const std::size_t from = sim::transcript().size();
  const std::string request = "4GET:AREATAX:" + std::to_string(li01_);
  EXPECT_TRUE(handleLauncherMessage(1, launcherChannel, request.size(), request.data()));
  EXPECT_EQ(sim::transcript().linesFrom(from),
            (std::vector<std::string>{"[ack 1] 52 \"\"", "[launcher 1] 52 \"SET:AREATAX:5000\""}));
}

// The order is refused only when cash is below the tax: 4999 against 5000 is refused, 5000 is
// granted and leaves 0. Alice stays in Li01 throughout, so the two Li02 cases show that 800 is the
// price even though her own system asks 5000.
TEST_F(AreaTax, BuoyOrderAgainstTheTaxOfTheNamedSystem) {
  static const struct {
    const char* name;
    int cash;
    bool li02;  // the order names the other system (tax 800) instead of the player's (5000)
    bool granted;
    int cashAfter;
  } cases[] = {
      {"one credit below", 4999, false, false, 4999},
      {"equal to the tax", 5000, false, true, 0},
      {"above the tax", 6000, false, true, 1000},
      {"another system's tax decides", 800, true, true, 0},
      {"below another system's tax", 799, true, false, 799},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves a refusal waiting in pendingMessages; the second expects none, so the
    // registries start empty for each case.
    resetPluginRegistries();
    sim::setCash(1, c.cash);
    // Buoys from earlier cases stay in the world, so the cases compare with this count and not
    // with a fixed number.
    const std::size_t solars = sim::world().createdSolars.size();
    const std::size_t from = sim::transcript().size();
    handleAreaTaxRequest(1, order(c.li02 ? li02_ : li01_));
    EXPECT_EQ(cash(), c.cashAfter);
    if (c.granted) {
      // An ASSERT, because back() on an empty list is undefined behaviour.
      ASSERT_EQ(sim::world().createdSolars.size(), solars + 1);
      const auto& buoy = sim::world().createdSolars.back().info;
      EXPECT_EQ(buoy.iArchID, CreateID("nav_buoy"));
      EXPECT_EQ(buoy.iLoadoutID, CreateID("trade_lane_buoy_light"));
      EXPECT_EQ(buoy.iSystemID, li01_);  // always the player's own system
      // Exact comparison works here because 100.5, -20 and 3000 can all be held by a float without
      // rounding.
      EXPECT_EQ(buoy.vPos.x, 100.5f);
      EXPECT_EQ(buoy.vPos.y, -20.0f);
      EXPECT_EQ(buoy.vPos.z, 3000.0f);
      // A granted order is silent: no launcher line, and nothing left waiting for an
      // acknowledgement.
      EXPECT_TRUE(events(from, "launcher 1").empty());
      EXPECT_TRUE(pendingMessages.empty());
    } else {
      EXPECT_EQ(sim::world().createdSolars.size(), solars);
      EXPECT_EQ(events(from, "launcher 1"),
                std::vector<std::string>{"53 \"SET:AREATAXERR:INSUFFICIENTCREDITS\""});
      // A refusal is sent and also registered until the launcher acknowledges it. The size is
      // asserted first because front() needs an element.
      ASSERT_EQ(pendingMessages.size(), 1u);
      EXPECT_EQ(pendingMessages.front().clientID, 1u);
      EXPECT_EQ(pendingMessages.front().payloadID, 53);
    }
  }
}

// SetUp stores no tax for system 777, so its tax counts as 0. Cash of 0 is not below that, and the
// order is granted without a charge.
TEST_F(AreaTax, ASystemWithoutTaxLetsEveryOrderThroughFree) {
  sim::setCash(1, 0);
  handleAreaTaxRequest(1, order(777));
  EXPECT_EQ(sim::world().createdSolars.size(), 1u);
  EXPECT_EQ(cash(), 0);
}

TEST_F(AreaTax, OrdersThatCannotBeReadOrActForNobodyDoNothing) {
  sim::setCash(1, 0);  // every readable order would be refused with message 53
  static const char* const cases[] = {
      "SET:Player_POS:1,2,3",       // no ";": no system part
      "SET:Player_POS:1,2;5;",      // two coordinates
      "SET:Player_POS:a,2,3;5;",    // a coordinate without digits
      "SET:Player_POS:1,2,inf;5;",  // no point in space
      "SET:Player_POS:-inf,2,3;5;",
      "SET:Player_POS:1,nan,3;5;",
      "SET:Player_POS:0x1p4,2,3;5;",  // a hexadecimal float
      "SET:Player_POS:1,2,-0X10;5;",
      "SET:Player_POS:1,2,1e999;5;",       // beyond a float
      "SET:Player_POS:1,2,3;x;",           // a system without digits
      "SET:Player_POS:1,2,3;4294967296;",  // beyond 32 bits
      "SET:Player_POS:1,2,3;-1;",
      "SET:player_pos:1,2,3;5;",
      "PUT:Player_POS:1,2,3;5;",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const std::size_t from = sim::transcript().size();
    handleAreaTaxRequest(1, text);
    EXPECT_TRUE(events(from, "launcher 1").empty());
  }
  EXPECT_TRUE(pendingMessages.empty());
  // Checked besides the messages because an order that went through for free would leave no
  // launcher line, only a buoy.
  EXPECT_TRUE(sim::world().createdSolars.empty());

  // A client still choosing a character orders nothing, even where it is free.
  sim::login(2, "bob");
  // Bob is logged in but has selected no character. Both orders, one free and one taxed, must stop
  // before the attempt to place a buoy, which for a docked player prints "ERR Not in space".
  const std::size_t from = sim::transcript().size();
  handleAreaTaxRequest(2, order(777));
  handleAreaTaxRequest(2, order(li01_));
  EXPECT_TRUE(events(from, "launcher 2").empty());
  EXPECT_TRUE(pendingMessages.empty());
  EXPECT_EQ(sim::transcript().consoleText().find("ERR Not in space"), std::string::npos);
}

// A launcher that acknowledges nothing while its player floods refused
// orders: every order is answered, few messages wait, and their time-out is
// one console line.
TEST_F(AreaTax, AFloodOfRefusedOrdersKeepsFewMessagesWaiting) {
  useStoreMode(StoreMode::writeBehind);  // the tax is read once
  sim::setCash(1, 0);
  // Client 2 has one message waiting before the flood begins, to show that the cap counts per
  // client and that Alice's flood does not push out his.
  registerPendingMessage(2, kPayloadAreaTaxError);
  const std::size_t from = sim::transcript().size();
  constexpr std::size_t kOrders = 20000;
  for (std::size_t i = 0; i < kOrders; ++i) handleAreaTaxRequest(1, order(li01_));
  EXPECT_EQ(events(from, "launcher 1").size(), kOrders);
  // Indexed by client ID, so slot 0 stays unused.
  std::size_t waiting[3] = {};
  for (const PendingMessage& m : pendingMessages) ++waiting[m.clientID];
  EXPECT_EQ(waiting[1], kPendingMessagesPerClient);
  EXPECT_EQ(waiting[2], 1u);

  const std::size_t before = sim::transcript().consoleText().size();
  // Moves the simulated clock far enough for every waiting message to time out in a single call.
  sim::world().clockMs += 3000;
  expirePendingMessages();
  // One expired message gets the singular line; Alice's eight, the cap checked above, share one
  // line with a count.
  EXPECT_EQ(sim::transcript().consoleText().substr(before),
            "ERROR: Nachricht mit PayloadID 53 und ClientID 2 hat einen Timeout erreicht und wird entfernt.\n"
            "ERROR: 8 Nachrichten mit PayloadID 53 und ClientID 1 haben einen Timeout erreicht und werden "
            "entfernt.\n");
  EXPECT_TRUE(pendingMessages.empty());
  EXPECT_TRUE(sim::world().createdSolars.empty());
  EXPECT_EQ(cash(), 0);
}

// Cash of 9000 covers the tax of 5000, so only the failed placing can stop the order. If the
// charge came before the placing, she would be left with 4000 and no buoy.
TEST_F(AreaTax, ADockedPlayerIsNotChargedForTheBuoyHeCannotPlace) {
  sim::setCash(1, 9000);
  sim::dock(1, "Li01_01_Base");
  clearOutput();
  handleAreaTaxRequest(1, order(li01_));
  EXPECT_EQ(console(), "ERR Not in space\n");
  EXPECT_TRUE(sim::world().createdSolars.empty());
  EXPECT_EQ(cash(), 9000);
}

// Charging -300 as it stands would raise her cash from 100 to 400. It has to stay at 100 while the
// buoy is still placed.
TEST_F(AreaTax, ANegativeTaxPlacesTheBuoyForFreeAndGivesNoCredits) {
  exec("UPDATE vexa_systems SET tax = '-300' WHERE system_id = " + std::to_string(li02_));
  sim::setCash(1, 100);
  handleAreaTaxRequest(1, order(li02_));
  EXPECT_EQ(sim::world().createdSolars.size(), 1u);
  EXPECT_EQ(cash(), 100);
}

// With the switch on, the named system no longer matters: 6000 leaves 1000 whether the order names
// 777 or Li02. With 4999 she could pay Li02's 800 but not her own system's 5000, so the order is
// refused.
TEST_F(AreaTax, TaxOwnSystemChargesTheTaxWhereTheBuoyStands) {
  // The player flies in Li01 (tax 5000); the orders name Li02 (800) or a
  // system without tax.
  static const struct {
    const char* name;
    bool taxOwnSystem;
    bool namesLi02;  // else a system without a row
    int cash;
    bool granted;
    int cashAfter;
  } cases[] = {
      {"off: a tax-free system named, free", false, false, 6000, true, 6000},
      {"off: the named system's tax", false, true, 6000, true, 5200},
      {"on: a tax-free system named, the own tax charged", true, false, 6000, true, 1000},
      {"on: the other system named, the own tax charged", true, true, 6000, true, 1000},
      {"on: cash for the named tax only, refused", true, true, 4999, false, 4999},
      {"on: cash equal to the own tax", true, false, 5000, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    guards.taxOwnSystem = c.taxOwnSystem;
    pendingMessages.clear();
    sim::setCash(1, c.cash);
    const std::size_t solars = sim::world().createdSolars.size();
    const std::size_t from = sim::transcript().size();
    handleAreaTaxRequest(1, order(c.namesLi02 ? li02_ : 777));
    EXPECT_EQ(cash(), c.cashAfter);
    EXPECT_EQ(sim::world().createdSolars.size(), solars + (c.granted ? 1 : 0));
    EXPECT_EQ(events(from, "launcher 1"),
              c.granted ? std::vector<std::string>{}
                        : std::vector<std::string>{"53 \"SET:AREATAXERR:INSUFFICIENTCREDITS\""});
  }
}

// Alice first uses up her limit of two with one paid and one free buoy; the refused order and the
// docked one in between must not count. Bob then gets two of his own.
TEST_F(AreaTax, BuoyLimitCountsTheBuoysOfEachCharacter) {
  sim::login(2, "bob");
  sim::createCharacter(2, L"Bob", "PLAYER_PVE");
  sim::selectCharacter(2, L"Bob");
  sim::launch(2);
  sim::setCash(2, 0);
  guards.buoyLimit = 2;
  sim::setCash(1, 2000);
  // A refused or impossible order places no buoy and uses none of the limit.
  handleAreaTaxRequest(1, order(li02_));  // granted: 800
  sim::setCash(1, 100);
  handleAreaTaxRequest(1, order(li02_));  // below the tax: message 53
  sim::dock(1, "Li01_01_Base");
  handleAreaTaxRequest(1, order(777));  // docked: not placed
  sim::launch(1);
  handleAreaTaxRequest(1, order(777));  // granted, free: the second buoy
  EXPECT_EQ(sim::world().createdSolars.size(), 2u);

  // The cases build on each other: `solars` is the running total of both players, so their order
  // matters. In the second, Alice's 100 is also below Li02's 800, yet only the limit is reported,
  // which shows that it is checked before the tax.
  static const struct {
    uint client;
    uint system;  // 0: the tax-free 777
    std::vector<std::string> chat;
    std::size_t solars;
    int cashAfter;
  } cases[] = {
      {1, 0, {"Buoy limit reached."}, 2, 100},
      {1, 1, {"Buoy limit reached."}, 2, 100},  // no message 53 either
      {2, 0, {}, 3, 0},                         // another character has his own
      {2, 0, {}, 4, 0},
      {2, 0, {"Buoy limit reached."}, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "client " << c.client << ", solars " << c.solars);
    pendingMessages.clear();
    const std::size_t from = sim::transcript().size();
    handleAreaTaxRequest(c.client, order(c.system ? li02_ : 777));
    EXPECT_EQ(events(from, "chat " + std::to_string(c.client)), c.chat);
    EXPECT_TRUE(events(from, "launcher " + std::to_string(c.client)).empty());
    EXPECT_EQ(sim::world().createdSolars.size(), c.solars);
    EXPECT_EQ(sim::character(c.client == 1 ? L"Alice" : L"Bob")->cash, c.cashAfter);
  }

  // Without the guard the same orders place buoys again.
  guards.buoyLimit = 0;
  handleAreaTaxRequest(1, order(777));
  handleAreaTaxRequest(2, order(777));
  EXPECT_EQ(sim::world().createdSolars.size(), 6u);
}

}  // namespace
