// The launcher channel's messages, read and written byte by byte.
#include "formats/launcher_bytes.h"

namespace sim::launcher {

std::optional<Message> readMessage(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  // A single byte is a valid message with empty text, since substr(1) may start exactly at the
  // end.
  return Message{static_cast<uint8_t>(bytes[0]), std::string(bytes.substr(1))};
}

std::optional<Ack> readAck(std::string_view bytes) {
  if (bytes.size() < kAckHeaderBytes) return std::nullopt;
  Ack ack{static_cast<uint8_t>(bytes[0]), std::string(bytes.substr(kAckHeaderBytes)), true};
  // A nonzero byte here clears the flag but does not reject the acknowledgement, so the caller
  // still gets its PayloadID and text and can report the bad header.
  for (std::size_t i = 1; i < kAckHeaderBytes; ++i) {
    if (bytes[i] != '\0') ack.zeroHeader = false;
  }
  return ack;
}

std::string requestBytes(uint8_t payloadID, std::string_view text) {
  std::string bytes(1, static_cast<char>(payloadID));
  bytes.append(text);
  return bytes;
}

std::string ackBytes(uint8_t payloadID) {
  // Bytes 1-3 zero, bytes 4-7 the 32-bit 0.
  std::string bytes(kAckHeaderBytes, '\0');
  bytes[0] = static_cast<char>(payloadID);
  return bytes;
}

}  // namespace sim::launcher
