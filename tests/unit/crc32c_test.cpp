// CRC-32C against the published check values (RFC 3720, B.4), and extension
// part by part.
#include "util/crc32c.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Crc32c, GivesTheKnownValues) {
  std::string ascending, descending;
  // Gives the bytes 0x00 to 0x1F, and the same bytes from 0x1F down to 0x00.
  for (int i = 0; i < 32; ++i) {
    ascending += static_cast<char>(i);
    descending += static_cast<char>(31 - i);
  }
  static const struct {
    std::string bytes;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000},
      {"123456789", 0xE3069283},
      {std::string(32, '\0'), 0x8A9136AA},
      {std::string(32, '\xFF'), 0x62A8AB43},
      {ascending, 0x46DD794E},
      {descending, 0x113FDB5C},
  };
  for (const auto& c : cases) EXPECT_EQ(crc32c(c.bytes), c.crc) << testing::PrintToString(c.bytes);
}

// The splits include 0 and the full length, so an empty first or second part must leave the result
// unchanged. The CRC of the first part is passed on as it was returned, and a new calculation
// starts from 0.
TEST(Crc32c, ExtendingByASecondPartGivesTheCrcOfBoth) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  for (std::size_t split = 0; split <= text.size(); ++split) {
    const uint32_t first = crc32cExtend(0, text.data(), split);
    EXPECT_EQ(crc32cExtend(first, text.data() + split, text.size() - split), crc32c(text)) << split;
  }
}
