// One record of the journal as bytes. A frame is an 8-byte header, then the
// payload:
//   bytes 0..3  CRC-32C of bytes 4.. to the payload's end (the length field
//               and the payload), little-endian
//   bytes 4..7  the payload's length, little-endian
//   bytes 8..   the payload
// Frames follow one another with nothing between them. A frame that runs
// past the end of the bytes, or whose checksum does not match, is no record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kJournalFrameHeaderSize = 8;
// The longest payload a frame holds.
inline constexpr std::size_t kJournalMaxPayload = 0xFFFFFFFFu;

// What is wrong with the bytes at a frame's place.
enum class JournalFrameProblem {
  none,              // a whole frame with a matching checksum
  headerPastEnd,     // fewer bytes than a header
  payloadPastEnd,    // the length names more bytes than follow the header
  checksumMismatch,  // the checksum is not that of the length and payload
};

// The problem in words: "the header runs past the end of the file", ...
const char* journalFrameProblemText(JournalFrameProblem problem);

// Appends the frame of `payload` (at most kJournalMaxPayload bytes) to `out`.
void appendJournalFrame(std::string& out, std::string_view payload);

// The frame's size with a payload of `payloadSize` bytes.
inline std::size_t journalFrameSize(std::size_t payloadSize) {
  return kJournalFrameHeaderSize + payloadSize;
}

// What readJournalFrame found at the start of its bytes.
struct JournalFrameRead {
  JournalFrameProblem problem = JournalFrameProblem::none;
  std::string_view payload;  // a view into the bytes read; empty unless the frame is whole
  std::size_t size = 0;      // the whole frame's bytes; 0 unless it is whole
};

// The frame at the start of `bytes` (which are not empty), or what is wrong
// with it.
JournalFrameRead readJournalFrame(std::string_view bytes);
