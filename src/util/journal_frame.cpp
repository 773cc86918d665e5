#include "util/journal_frame.h"

#include "util/coding.h"
#include "util/crc32c.h"

namespace {

constexpr std::size_t kLengthOffset = 4;

}  // namespace

const char* journalFrameProblemText(JournalFrameProblem problem) {
  switch (problem) {
    case JournalFrameProblem::none:
      return "the record is whole";
    case JournalFrameProblem::headerPastEnd:
      return "the header runs past the end of the file";
    case JournalFrameProblem::payloadPastEnd:
      return "the payload runs past the end of the file";
    case JournalFrameProblem::checksumMismatch:
      return "the checksum does not match";
  }
  return "an unknown problem";
}

void appendJournalFrame(std::string& out, std::string_view payload) {
  unsigned char header[kJournalFrameHeaderSize];
  encodeFixed32(header + kLengthOffset, static_cast<uint32_t>(payload.size()));
  const uint32_t crc =
      crc32cExtend(crc32cExtend(0, header + kLengthOffset, 4), payload.data(), payload.size());
  encodeFixed32(header, crc);
  out.append(reinterpret_cast<const char*>(header), sizeof header);
  out.append(payload);
}

JournalFrameRead readJournalFrame(std::string_view bytes) {
  if (bytes.size() < kJournalFrameHeaderSize) return {JournalFrameProblem::headerPastEnd, {}, 0};
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t length = decodeFixed32(header + kLengthOffset);
  if (length > bytes.size() - kJournalFrameHeaderSize) return {JournalFrameProblem::payloadPastEnd, {}, 0};
  // The length field and the payload follow one another here.
  if (crc32cExtend(0, header + kLengthOffset, 4 + std::size_t{length}) != decodeFixed32(header))
    return {JournalFrameProblem::checksumMismatch, {}, 0};
  return {JournalFrameProblem::none, bytes.substr(kJournalFrameHeaderSize, length), journalFrameSize(length)};
}
