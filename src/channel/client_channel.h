// Sending to a player's launcher, and the plugin messages that wait for the
// launcher's acknowledgement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string_view>

#include "platform/host.h"

// Sends one plugin message (PayloadID, then the text) on launcherChannel.
void sendPayload(uint clientID, uint8_t payloadID, std::string_view text);
// Sends the bytes of a plugin message made by encodePayload on launcherChannel.
void sendEncodedPayload(uint clientID, std::string_view bytes);
// Sends one acknowledgement (8-byte header, then the text) on launcherAckChannel.
void sendAck(uint clientID, uint8_t payloadID, std::string_view text);

// A plugin message that waits for the launcher's acknowledgement.
struct PendingMessage {
  uint clientID;
  int32_t payloadID;
  int64_t sentAt;  // monotonic clock, nanoseconds
};

// Waiting messages in registration order.
extern std::list<PendingMessage> pendingMessages;

// The most messages one client has waiting: a launcher that acknowledges
// nothing holds no more than these, however many it is sent.
inline constexpr std::size_t kPendingMessagesPerClient = 8;

// Back to the state at load: no message waits.
void resetClientChannel();

// Registers a message just sent, stamped with the monotonic clock; with
// kPendingMessagesPerClient of the client's waiting, his oldest is dropped.
void registerPendingMessage(uint clientID, int32_t payloadID);

// A launcher acknowledged `payloadID`: drops the oldest matching entry; for
// message 53 the player first sees the area-tax dialog. No match: nothing.
void acknowledgeMessage(uint clientID, int32_t payloadID);

// Timer: drops every entry older than 3 s, with one console line per client:
// the entry's own for one, a line that counts them for several.
void expirePendingMessages();
