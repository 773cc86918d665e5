// Plugin messages that wait for the launcher: acknowledgement and expiry.
#include <gtest/gtest.h>

#include "channel/client_channel.h"
#include "channel/layout.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "output/transcript.h"

namespace {

class PendingMessages : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
    // Client 3 plays a character, so that a dialog can reach him.
    sim::world().clients[3].connected = true;
    sim::world().clients[3].character = L"Pilot";
  }
  void TearDown() override { resetPlugin(); }

  static void advance(mstime ms) { sim::world().clockMs += ms; }
  static std::size_t count(const std::string& tag) { return sim::transcript().eventsFrom(0, tag).size(); }
};

TEST_F(PendingMessages, OneAcknowledgementDropsOnlyTheOlderOfTwo) {
  registerPendingMessage(3, kPayloadAreaTaxError);
  advance(500);
  registerPendingMessage(3, kPayloadAreaTaxError);
  acknowledgeMessage(3, kPayloadAreaTaxError);
  ASSERT_EQ(pendingMessages.size(), 1u);
  EXPECT_EQ(pendingMessages.front().sentAt, static_cast<int64_t>(sim::world().clockMs) * 1'000'000);
  const auto dialogs = sim::transcript().eventsFrom(0, "dialog 3");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->text, "caption 50000 message 50001 buttons 8");
}

TEST_F(PendingMessages, AcknowledgementOfAnotherClientOrKindMatchesNothing) {
  registerPendingMessage(3, kPayloadAreaTaxError);
  acknowledgeMessage(4, kPayloadAreaTaxError);
  acknowledgeMessage(3, kPayloadMissions);
  EXPECT_EQ(pendingMessages.size(), 1u);
  EXPECT_EQ(count("dialog 3") + count("dialog 4"), 0u);
}

TEST_F(PendingMessages, ExpireAfterThreeSecondsWithOneConsoleLine) {
  registerPendingMessage(7, kPayloadAreaTaxError);
  advance(2999);
  expirePendingMessages();
  EXPECT_EQ(pendingMessages.size(), 1u);
  advance(1);
  expirePendingMessages();
  expirePendingMessages();
  EXPECT_TRUE(pendingMessages.empty());
  EXPECT_EQ(sim::transcript().consoleText(),
            "ERROR: Nachricht mit PayloadID 53 und ClientID 7 hat einen Timeout erreicht und wird entfernt.\n");
}

TEST_F(PendingMessages, AcknowledgedInTimeLeavesNoConsoleLine) {
  registerPendingMessage(7, kPayloadAreaTaxError);
  advance(2000);
  acknowledgeMessage(7, kPayloadAreaTaxError);
  advance(5000);
  expirePendingMessages();
  EXPECT_EQ(sim::transcript().consoleText(), "");
}

}  // namespace
