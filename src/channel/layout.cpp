/*
 * Packs and unpacks the two byte forms of the channel, a one-byte header for messages and an
 * eight-byte one for acknowledgements; decoding checks the length before byte 0 is read.
 */
#include "channel/layout.h"

std::string encodePayload(uint8_t payloadID, std::string_view text) {
  std::string bytes;
  bytes.reserve(kPayloadHeaderSize + text.size());
  bytes.push_back(static_cast<char>(payloadID));
  bytes.append(text);
  return bytes;
}

std::string encodeAck(uint8_t payloadID, std::string_view text) {
  // The zero fill leaves only byte 0 to set: payload 86 with "0.1" gives 11 bytes.
  std::string bytes(kAckHeaderSize, '\0');
  bytes[0] = static_cast<char>(payloadID);
  bytes.append(text);
  return bytes;
}

std::optional<ChannelMessage> decodePayload(std::string_view bytes) {
  if (bytes.size() < kPayloadHeaderSize) return std::nullopt;
  return ChannelMessage{static_cast<uint8_t>(bytes[0]), std::string(bytes.substr(kPayloadHeaderSize))};
}

std::optional<ChannelMessage> decodeAck(std::string_view bytes) {
  if (bytes.size() < kAckHeaderSize) return std::nullopt;
  return ChannelMessage{static_cast<uint8_t>(bytes[0]), std::string(bytes.substr(kAckHeaderSize))};
}

std::optional<int8_t> acknowledgedPayloadID(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  // Values above 127 turn negative: byte 200 is returned as -56.
  return static_cast<int8_t>(bytes[0]);
}
