// The journal's frame: its exact bytes, frames read back in order, and a frame
// cut short or changed anywhere is no record.
#include "util/journal_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out += static_cast<char>(value);
  return out;
}

std::string frameOf(std::string_view payload) {
  std::string frame;
  appendJournalFrame(frame, payload);
  return frame;
}

}  // namespace

TEST(JournalFrame, IsTheChecksumTheLengthAndThePayload) {
  // CRC-32C of 03 00 00 00 'a' 'b' 'c' is 0x551483F8; of four zero bytes 0x48674BC7.
  EXPECT_EQ(frameOf("abc"), bytes({0xF8, 0x83, 0x14, 0x55, 3, 0, 0, 0, 'a', 'b', 'c'}));
  EXPECT_EQ(frameOf(""), bytes({0xC7, 0x4B, 0x67, 0x48, 0, 0, 0, 0}));
}

TEST(JournalFrame, FramesReadBackInOrder) {
  const std::vector<std::string> payloads = {
      "", "x", std::string("\0\r\n\x1A\xFF", 5), std::string(70000, 'q'), "", std::string(8, '\0')};
  std::string all;
  for (const std::string& payload : payloads) appendJournalFrame(all, payload);
  std::string_view rest = all;
  for (const std::string& payload : payloads) {
    ASSERT_FALSE(rest.empty());
    const JournalFrameRead read = readJournalFrame(rest);
    ASSERT_EQ(read.problem, JournalFrameProblem::none);
    EXPECT_EQ(read.payload, payload);
    EXPECT_EQ(read.size, journalFrameSize(payload.size()));
    rest.remove_prefix(read.size);
  }
  EXPECT_TRUE(rest.empty());
}

TEST(JournalFrame, AFrameCutShortOrChangedIsNoRecord) {
  const std::string whole = frameOf("a record of some length");
  for (std::size_t size = 1; size < whole.size(); ++size) {
    const JournalFrameRead read = readJournalFrame(std::string_view(whole).substr(0, size));
    EXPECT_EQ(read.problem, size < kJournalFrameHeaderSize ? JournalFrameProblem::headerPastEnd
                                                           : JournalFrameProblem::payloadPastEnd)
        << size;
    EXPECT_EQ(read.size, 0u);
  }
  // Any changed bit of the checksum, the length or the payload. A longer
  // length runs past the end; a shorter one leaves a checksum that no longer
  // matches.
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (int bit : {0, 7}) {
      std::string changed = whole;
      changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
      const JournalFrameRead read = readJournalFrame(changed);
      EXPECT_NE(read.problem, JournalFrameProblem::none) << at << " bit " << bit;
      EXPECT_EQ(read.size, 0u);
    }
  }
}
