// The launcher channel's messages as bytes, described here independently of
// the plugin, so that a fault in the plugin's layout shows in the transcript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim::launcher {

// The chat recipient of launcher requests and of the plugin's messages.
inline constexpr uint32_t kMessageRecipient = 0x20000;
// The chat recipient of acknowledgements, in both directions.
inline constexpr uint32_t kAckRecipient = 0x20001;

// An acknowledgement's header: the PayloadID, three zero bytes, a 32-bit 0.
inline constexpr std::size_t kAckHeaderBytes = 8;

// A plugin message: byte 0 the PayloadID, then the text.
struct Message {
  uint8_t payloadID = 0;
  std::string text;
};

// An acknowledgement: its PayloadID, the text after the 8-byte header, and
// whether bytes 1 to 7 of the header are all zero.
struct Ack {
  uint8_t payloadID = 0;
  std::string text;
  bool zeroHeader = true;
};

// The plugin message in BYTES; nothing for an empty message.
std::optional<Message> readMessage(std::string_view bytes);

// The acknowledgement in BYTES; nothing when shorter than its header.
std::optional<Ack> readAck(std::string_view bytes);

// The bytes of a launcher request: the PayloadID, then TEXT.
std::string requestBytes(uint8_t payloadID, std::string_view text);

// The bytes of a launcher's acknowledgement of PAYLOADID, with no text.
std::string ackBytes(uint8_t payloadID);

}  // namespace sim::launcher
