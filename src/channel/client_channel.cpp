#include "channel/client_channel.h"

#include <string>

#include "channel/layout.h"
#include "platform/game.h"
#include "util/text_format.h"

namespace {

// How long a plugin message waits for its acknowledgement.
constexpr int64_t kAckTimeoutNanos = 3'000'000'000;

// The dialog the player sees when the launcher acknowledges message 53.
constexpr uint kAreaTaxDialogCaption = 50000;
constexpr uint kAreaTaxDialogMessage = 50001;
constexpr uint kDialogButtons = 8;

void sendBytes(uint clientID, const std::string& bytes, uint32_t channel) {
  HkFMsgSendChat(clientID, bytes.data(), static_cast<uint>(bytes.size()), channel);
}

}  // namespace

std::list<PendingMessage> pendingMessages;

void resetClientChannel() {
  pendingMessages.clear();
}

void sendPayload(uint clientID, uint8_t payloadID, std::string_view text) {
  sendBytes(clientID, encodePayload(payloadID, text), launcherChannel);
}

void sendAck(uint clientID, uint8_t payloadID, std::string_view text) {
  sendBytes(clientID, encodeAck(payloadID, text), launcherAckChannel);
}

void registerPendingMessage(uint clientID, int32_t payloadID) {
  pendingMessages.push_back({clientID, payloadID, os::monotonicNanos()});
}

void acknowledgeMessage(uint clientID, int32_t payloadID) {
  for (auto it = pendingMessages.begin(); it != pendingMessages.end(); ++it) {
    if (it->clientID != clientID || it->payloadID != payloadID) continue;
    if (payloadID == kPayloadAreaTaxError) {
      pub::Player::PopUpDialog(clientID, FmtStr(kAreaTaxDialogCaption), FmtStr(kAreaTaxDialogMessage),
                               kDialogButtons);
    }
    pendingMessages.erase(it);
    return;
  }
}

void expirePendingMessages() {
  const int64_t now = os::monotonicNanos();
  for (auto it = pendingMessages.begin(); it != pendingMessages.end();) {
    const int64_t elapsed = now - it->sentAt;
    if (elapsed >= kAckTimeoutNanos) {
      ConPrint(
          formatText(L"ERROR: Nachricht mit PayloadID {} und ClientID {} "
                     L"hat einen Timeout erreicht und wird entfernt.\n",
                     it->payloadID, it->clientID));
      it = pendingMessages.erase(it);
    } else {
      ++it;
    }
  }
}
