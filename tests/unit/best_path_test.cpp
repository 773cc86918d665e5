// The best-path request block, byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "navigation/best_path.h"

namespace {

// Builds the word from single bytes, lowest first, so the result does not depend on the byte order
// of the machine running the test.
uint32_t wordAt(const BestPathBlock& block, std::size_t offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(block[offset + i]) << (8 * i);
  return value;
}

float floatAt(const BestPathBlock& block, std::size_t offset) {
  const uint32_t bits = wordAt(block, offset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(BestPath, BlockLayout) {
  const BestPathBlock block = encodeBestPath({{100.5f, -2.0f, 3e4f}, 0x80AABBCCu}, {{-7.0f, 0.0f, 1.25f}, 42u});
  // After the first 12 bytes each point takes 20: three floats, a zero word and the system ID. So
  // the start's ID lies at 12 + 16 = 28 and the target's at 32 + 16 = 48.
  static const struct {
    std::size_t offset;
    uint32_t word;
  } words[] = {{0, 1}, {4, 2}, {8, 0}, {24, 0}, {28, 0x80AABBCCu}, {44, 0}, {48, 42}};
  for (const auto& w : words) EXPECT_EQ(wordAt(block, w.offset), w.word) << "offset " << w.offset;
  static const struct {
    std::size_t offset;
    float value;
  } floats[] = {{12, 100.5f}, {16, -2.0f}, {20, 3e4f}, {32, -7.0f}, {36, 0.0f}, {40, 1.25f}};
  for (const auto& f : floats) EXPECT_EQ(floatAt(block, f.offset), f.value) << "offset " << f.offset;
  EXPECT_EQ(block[28], 0xCC);  // little-endian
}

TEST(BestPath, DecodesWhatItEncodes) {
  const RoutePoint start{{1, 2, 3}, 7};
  const RoutePoint target{{-4, 5, -6}, 9};
  const BestPathBlock block = encodeBestPath(start, target);
  const auto points = decodeBestPath(block.data(), block.size());
  ASSERT_TRUE(points);
  EXPECT_EQ((*points)[0].systemID, 7u);
  EXPECT_EQ((*points)[1].position.z, -6.0f);
  // A block one byte short is refused.
  EXPECT_FALSE(decodeBestPath(block.data(), block.size() - 1));
  BestPathBlock wrong = block;
  // Byte 4 is the low byte of the word that must be 2, so this turns the word into 3.
  wrong[4] = 3;
  EXPECT_FALSE(decodeBestPath(wrong.data(), wrong.size()));
}

}  // namespace
