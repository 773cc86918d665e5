#include "channel/client_channel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "channel/layout.h"
#include "platform/game.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

// How long a plugin message waits for its acknowledgement.
constexpr int64_t kAckTimeoutNanos = 3'000'000'000;

// The dialog the player sees when the launcher acknowledges message 53.
constexpr uint kAreaTaxDialogCaption = 50000;
constexpr uint kAreaTaxDialogMessage = 50001;
constexpr uint kDialogButtons = 8;

// The messages of one client that one expiry dropped, in list order.
struct ExpiredMessages {
  uint clientID;
  std::vector<int32_t> payloadIDs;
};

// "ERROR: Nachricht mit PayloadID P und ClientID C hat einen Timeout erreicht
// und wird entfernt." for one message; for several "ERROR: N Nachrichten mit
// PayloadID P und ClientID C haben einen Timeout erreicht und werden
// entfernt.", P then each PayloadID among them once, in order, joined by ", ".
std::wstring timeoutLine(const ExpiredMessages& e) {
  if (e.payloadIDs.size() == 1)
    return formatText(
        L"ERROR: Nachricht mit PayloadID {} und ClientID {} "
        L"hat einen Timeout erreicht und wird entfernt.\n",
        e.payloadIDs.front(), e.clientID);
  std::vector<int32_t> kinds;
  for (int32_t id : e.payloadIDs)
    if (std::find(kinds.begin(), kinds.end(), id) == kinds.end()) kinds.push_back(id);
  std::wstring ids;
  for (int32_t id : kinds) ids += (ids.empty() ? L"" : L", ") + std::to_wstring(id);
  return formatText(
      L"ERROR: {} Nachrichten mit PayloadID {} und ClientID {} "
      L"haben einen Timeout erreicht und werden entfernt.\n",
      e.payloadIDs.size(), ids, e.clientID);
}

void sendBytes(uint clientID, std::string_view bytes, uint32_t channel) {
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

void sendEncodedPayload(uint clientID, std::string_view bytes) {
  sendBytes(clientID, bytes, launcherChannel);
}

void sendAck(uint clientID, uint8_t payloadID, std::string_view text) {
  sendBytes(clientID, encodeAck(payloadID, text), launcherAckChannel);
}

void registerPendingMessage(uint clientID, int32_t payloadID) {
  std::size_t waiting = 0;
  auto oldest = pendingMessages.end();
  for (auto it = pendingMessages.begin(); it != pendingMessages.end(); ++it) {
    if (it->clientID != clientID) continue;
    if (waiting++ == 0) oldest = it;
  }
  if (waiting >= kPendingMessagesPerClient) pendingMessages.erase(oldest);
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
  std::vector<ExpiredMessages> expired;
  for (auto it = pendingMessages.begin(); it != pendingMessages.end();) {
    const int64_t elapsed = now - it->sentAt;
    if (elapsed >= kAckTimeoutNanos) {
      auto client = std::find_if(expired.begin(), expired.end(),
                                 [&](const ExpiredMessages& e) { return e.clientID == it->clientID; });
      if (client == expired.end()) client = expired.insert(expired.end(), {it->clientID, {}});
      client->payloadIDs.push_back(it->payloadID);
      it = pendingMessages.erase(it);
    } else {
      ++it;
    }
  }
  for (const ExpiredMessages& e : expired) consoleWarning(timeoutLine(e));
}
