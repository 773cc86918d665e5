// The byte layouts of the launcher channel: the two chat recipient IDs, the
// message kinds, and encode/decode helpers for every message form. The plugin,
// the simulator and the tests all build and read messages through these.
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
std::string encodePayload(uint8_t payloadID, std::string_view text);
// The bytes of an acknowledgement.
std::string encodeAck(uint8_t payloadID, std::string_view text);

// A plugin message or launcher request; nothing for an empty message.
std::optional<ChannelMessage> decodePayload(std::string_view bytes);
// An acknowledgement with its full 8-byte header; nothing when shorter.
std::optional<ChannelMessage> decodeAck(std::string_view bytes);
// The PayloadID a launcher's acknowledgement names: byte 0 as a signed 8-bit
// value; nothing for an empty message (further bytes are ignored).
std::optional<int8_t> acknowledgedPayloadID(std::string_view bytes);
