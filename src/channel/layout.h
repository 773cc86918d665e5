// The byte layouts of the launcher channel: the two chat recipient IDs, the
// message kinds, and encode/decode helpers for every message form. The
// simulator reads the same bytes from a description of its own
// (sim/formats/launcher_bytes.h), so that a fault here shows in a transcript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Requests from the launcher, and messages from the plugin.
inline constexpr uint32_t launcherChannel = 0x20000;
// Acknowledgements, in both directions.
inline constexpr uint32_t launcherAckChannel = 0x20001;

// The protocol version the plugin sends with message 86 and expects back.
inline constexpr const char* launcherVersion = "0.1";

// Every message kind of the channel; a request carries it as its first byte.
enum PayloadID : uint8_t {
  kPayloadAreaTax = 52,       // '4'
  kPayloadAreaTaxError = 53,  // plugin only; waits for an acknowledgement
  kPayloadBounty = 54,        // '6'
  kPayloadMissions = 77,      // 'M'
  kPayloadVersion = 86,       // 'V'
  kPayloadCharacter = 99,     // 'c'
  kPayloadWaypoints = 119,    // 'w'
  kPayloadGroupWaypoints = 120,  // 'x'
  kPayloadClearWaypoints = 122,  // 'z'
};

// Plugin message: byte 0 the PayloadID, then the text.
inline constexpr std::size_t kPayloadHeaderSize = 1;
// Acknowledgement: byte 0 the PayloadID, bytes 1-3 zero, bytes 4-7 a
// little-endian 32-bit 0, then the text.
inline constexpr std::size_t kAckHeaderSize = 8;

// A decoded message of either form: its PayloadID and its text.
struct ChannelMessage {
  uint8_t payloadID = 0;
  std::string text;
};

// The bytes of a plugin message (also the form of a launcher request).
inline std::string encodePayload(uint8_t payloadID, std::string_view text) {
  std::string bytes;
  bytes.reserve(kPayloadHeaderSize + text.size());
  bytes.push_back(static_cast<char>(payloadID));
  bytes.append(text);
  return bytes;
}

// The bytes of an acknowledgement.
inline std::string encodeAck(uint8_t payloadID, std::string_view text) {
  std::string bytes(kAckHeaderSize, '\0');
  bytes[0] = static_cast<char>(payloadID);
  bytes.append(text);
  return bytes;
}

// A plugin message or launcher request; nothing for an empty message.
inline std::optional<ChannelMessage> decodePayload(std::string_view bytes) {
  if (bytes.size() < kPayloadHeaderSize) return std::nullopt;
  return ChannelMessage{static_cast<uint8_t>(bytes[0]), std::string(bytes.substr(kPayloadHeaderSize))};
}

// An acknowledgement with its full 8-byte header; nothing when shorter.
inline std::optional<ChannelMessage> decodeAck(std::string_view bytes) {
  if (bytes.size() < kAckHeaderSize) return std::nullopt;
  return ChannelMessage{static_cast<uint8_t>(bytes[0]), std::string(bytes.substr(kAckHeaderSize))};
}

// The PayloadID a launcher's acknowledgement names: byte 0 as a signed 8-bit
// value; nothing for an empty message (further bytes are ignored).
inline std::optional<int8_t> acknowledgedPayloadID(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  return static_cast<int8_t>(bytes[0]);
}
