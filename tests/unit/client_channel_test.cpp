// Plugin messages that wait for the launcher: acknowledgement and expiry.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "channel/client_channel.h"
#include "channel/layout.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "output/transcript.h"

namespace {

class PendingMessages : public testing::Test {
 protected:
  // The pending messages and the simulated world are global, so both are reset before each test;
  // otherwise messages or transcript lines of an earlier test would be counted.
  void SetUp() override {
    sim::reset();
    resetPlugin();
    // Client 3 plays a character, so that a dialog can reach him.
    sim::world().clients[3].connected = true;
    sim::world().clients[3].character = L"Pilot";
  }
  void TearDown() override { resetPlugin(); }

  // Moves just the clock. Messages that have become too old stay in the list until
  // expirePendingMessages runs.
  static void advance(mstime ms) { sim::world().clockMs += ms; }
  // Counts from index 0, so events from the whole test are included.
  static std::size_t count(const std::string& tag) { return sim::transcript().eventsFrom(0, tag).size(); }
};

// Two equal messages are registered 500 ms apart. The acknowledgement takes the older one, which
// the send time of the remaining one proves, and shows the client one dialog.
TEST_F(PendingMessages, OneAcknowledgementDropsOnlyTheOlderOfTwo) {
  registerPendingMessage(3, kPayloadAreaTaxError);
  advance(500);
  registerPendingMessage(3, kPayloadAreaTaxError);
  acknowledgeMessage(3, kPayloadAreaTaxError);
  ASSERT_EQ(pendingMessages.size(), 1u);
  // Send times are kept in nanoseconds, while the simulated clock counts milliseconds.
  EXPECT_EQ(pendingMessages.front().sentAt, static_cast<int64_t>(sim::world().clockMs) * 1'000'000);
  const auto dialogs = sim::transcript().eventsFrom(0, "dialog 3");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->text, "caption 50000 message 50001 buttons 8");
}

// Client and payload ID must both match; a mismatch in either drops no message and opens no
// dialog.
TEST_F(PendingMessages, AcknowledgementOfAnotherClientOrKindMatchesNothing) {
  registerPendingMessage(3, kPayloadAreaTaxError);
  acknowledgeMessage(4, kPayloadAreaTaxError);
  acknowledgeMessage(3, kPayloadMissions);
  EXPECT_EQ(pendingMessages.size(), 1u);
  EXPECT_EQ(count("dialog 3") + count("dialog 4"), 0u);
}

TEST_F(PendingMessages, ExpireAfterThreeSecondsWithOneConsoleLine) {
  registerPendingMessage(7, kPayloadAreaTaxError);
  // The limit is inclusive: at 2999 ms the message stays, at 3000 ms it goes.
  advance(2999);
  expirePendingMessages();
  EXPECT_EQ(pendingMessages.size(), 1u);
  advance(1);
  expirePendingMessages();
  // A second run at the same time must not report the message again.
  expirePendingMessages();
  EXPECT_TRUE(pendingMessages.empty());
  EXPECT_EQ(
      sim::transcript().consoleText(),
      "ERROR: Nachricht mit PayloadID 53 und ClientID 7 hat einen Timeout erreicht und wird entfernt.\n");
}

TEST_F(PendingMessages, AClientKeepsOnlyHisNewestMessages) {
  registerPendingMessage(4, kPayloadAreaTaxError);
  // Registers one message more than the limit, with IDs 0 to kPendingMessagesPerClient, so ID 0 is
  // pushed out and ID 1 becomes the oldest. Client 4's message is older than all of these but
  // counts against his own limit.
  for (std::size_t i = 0; i <= kPendingMessagesPerClient; ++i) {
    registerPendingMessage(3, static_cast<int32_t>(i));
    advance(10);
  }
  std::vector<int32_t> kept;
  for (const PendingMessage& m : pendingMessages)
    if (m.clientID == 3) kept.push_back(m.payloadID);
  ASSERT_EQ(kept.size(), kPendingMessagesPerClient);
  EXPECT_EQ(kept.front(), 1) << "the oldest was replaced";
  EXPECT_EQ(kept.back(), static_cast<int32_t>(kPendingMessagesPerClient));
  EXPECT_EQ(pendingMessages.front().clientID, 4u) << "another client's stays";
}

// Messages that expire together are reported in one line per client, in the order in which the
// clients first appear. Several messages give a count and their distinct payload IDs: 99, 53, 99
// becomes "3 Nachrichten mit PayloadID 99, 53".
TEST_F(PendingMessages, OneTimeoutLinePerClientAndTick) {
  static const struct {
    const char* what;
    std::vector<std::pair<uint, int32_t>> registered;  // in order
    const char* console;
  } cases[] = {
      {"one message",
       {{7, 53}},
       "ERROR: Nachricht mit PayloadID 53 und ClientID 7 hat einen Timeout erreicht und wird entfernt.\n"},
      {"three of one client, one of another",
       {{7, 53}, {8, 53}, {7, 53}, {7, 53}},
       "ERROR: 3 Nachrichten mit PayloadID 53 und ClientID 7 haben einen Timeout erreicht und werden "
       "entfernt.\n"
       "ERROR: Nachricht mit PayloadID 53 und ClientID 8 hat einen Timeout erreicht und wird entfernt.\n"},
      {"kinds named once each, in order",
       {{7, 99}, {7, 53}, {7, 99}},
       "ERROR: 3 Nachrichten mit PayloadID 99, 53 und ClientID 7 haben einen Timeout erreicht und werden "
       "entfernt.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetPlugin();
    // The console text is compared as a whole, so the lines of the previous row must go first.
    sim::transcript().clear();
    for (const auto& [client, payload] : c.registered) registerPendingMessage(client, payload);
    advance(3000);
    expirePendingMessages();
    EXPECT_TRUE(pendingMessages.empty());
    EXPECT_EQ(sim::transcript().consoleText(), c.console);
  }
}

TEST_F(PendingMessages, AcknowledgedInTimeLeavesNoConsoleLine) {
  registerPendingMessage(7, kPayloadAreaTaxError);
  advance(2000);
  acknowledgeMessage(7, kPayloadAreaTaxError);
  // Brings the message's age to 7000 ms, well past the limit, so it would be reported if it were
  // still pending.
  advance(5000);
  expirePendingMessages();
  EXPECT_EQ(sim::transcript().consoleText(), "");
}

}  // namespace
