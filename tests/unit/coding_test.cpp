// The little-endian fields of byte layouts: the exact bytes of each value,
// and every value read back as it was written.
#include "util/coding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Gives the float's bit pattern. Comparing floats directly would take -0.0f for 0.0f and would
// never find a NaN equal to itself.
uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

TEST(Coding, Fixed16IsLowByteFirstAndRoundTrips) {
  static const struct {
    uint16_t value;
    std::array<unsigned char, 2> bytes;
  } cases[] = {
      {0x0000, {0x00, 0x00}}, {0x0001, {0x01, 0x00}}, {0x0100, {0x00, 0x01}},
      {0x1234, {0x34, 0x12}}, {0x8000, {0x00, 0x80}}, {0xFFFF, {0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    // The field is written in the middle of a buffer filled with 0xAA, so a byte written before or
    // after it shows up. Starting at offset 1 also means the functions cannot count on an aligned
    // address.
    std::array<unsigned char, 4> buffer{0xAA, 0xAA, 0xAA, 0xAA};
    encodeFixed16(buffer.data() + 1, c.value);
    EXPECT_EQ(buffer[0], 0xAA) << c.value;  // nothing outside the field is written
    EXPECT_EQ(buffer[1], c.bytes[0]) << c.value;
    EXPECT_EQ(buffer[2], c.bytes[1]) << c.value;
    EXPECT_EQ(buffer[3], 0xAA) << c.value;
    EXPECT_EQ(decodeFixed16(buffer.data() + 1), c.value);
  }
}

// The values 1, 0x100, 0x10000 and 0x1000000 set one bit in a different byte each, so a wrong
// shift or a swapped pair of bytes fails in a row of its own.
TEST(Coding, Fixed32IsLowByteFirstAndRoundTrips) {
  static const struct {
    uint32_t value;
    std::array<unsigned char, 4> bytes;
  } cases[] = {
      {0x00000000, {0x00, 0x00, 0x00, 0x00}}, {0x00000001, {0x01, 0x00, 0x00, 0x00}},
      {0x00000100, {0x00, 0x01, 0x00, 0x00}}, {0x00010000, {0x00, 0x00, 0x01, 0x00}},
      {0x01000000, {0x00, 0x00, 0x00, 0x01}}, {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {0x80000000, {0x00, 0x00, 0x00, 0x80}}, {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    std::array<unsigned char, 6> buffer{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    encodeFixed32(buffer.data() + 1, c.value);
    EXPECT_EQ(buffer[0], 0xAA) << c.value;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[1 + i], c.bytes[i]) << c.value << " byte " << i;
    EXPECT_EQ(buffer[5], 0xAA) << c.value;
    EXPECT_EQ(decodeFixed32(buffer.data() + 1), c.value);
  }
}

// 0x0000000100000000 would come back as 0 if the value were cut to 32 bits on the way, and
// 0x0102030405060708 gives each position a byte of its own.
TEST(Coding, Fixed64IsLowByteFirstAndRoundTrips) {
  static const struct {
    uint64_t value;
    std::array<unsigned char, 8> bytes;
  } cases[] = {
      {0x0000000000000000, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x0000000000000001, {1, 0, 0, 0, 0, 0, 0, 0}},
      {0x0000000100000000, {0, 0, 0, 0, 1, 0, 0, 0}},
      {0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}},
      {0x8000000000000000, {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {0xFFFFFFFFFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    std::array<unsigned char, 10> buffer;
    buffer.fill(0xAA);
    encodeFixed64(buffer.data() + 1, c.value);
    EXPECT_EQ(buffer[0], 0xAA) << c.value;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[1 + i], c.bytes[i]) << c.value << " byte " << i;
    EXPECT_EQ(buffer[9], 0xAA) << c.value;
    EXPECT_EQ(decodeFixed64(buffer.data() + 1), c.value);
  }
}

// The bytes are those of the IEEE 754 single format, lowest first: -2.5f has the bits 0xC0200000
// and is stored as 00 00 20 C0. The rows include negative zero, infinity and the smallest
// denormal, whose bits a conversion by value could lose.
TEST(Coding, Float32KeepsEveryBitLowByteFirst) {
  static const struct {
    float value;
    std::array<unsigned char, 4> bytes;
  } cases[] = {
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
      {-0.0f, {0x00, 0x00, 0x00, 0x80}},
      {1.0f, {0x00, 0x00, 0x80, 0x3F}},
      {-2.5f, {0x00, 0x00, 0x20, 0xC0}},
      {15000.0f, {0x00, 0x60, 0x6A, 0x46}},
      {std::numeric_limits<float>::infinity(), {0x00, 0x00, 0x80, 0x7F}},
      {std::numeric_limits<float>::denorm_min(), {0x01, 0x00, 0x00, 0x00}},
      {std::numeric_limits<float>::max(), {0xFF, 0xFF, 0x7F, 0x7F}},
  };
  for (const auto& c : cases) {
    std::array<unsigned char, 4> buffer{};
    encodeFloat32(buffer.data(), c.value);
    EXPECT_EQ(buffer, c.bytes) << c.value;
    // Compared as bits, so that a -0.0f read back as 0.0f would fail.
    EXPECT_EQ(bitsOf(decodeFloat32(buffer.data())), bitsOf(c.value)) << c.value;
  }
  // A NaN comes back with its payload.
  const std::array<unsigned char, 4> nan{0x01, 0x00, 0xC0, 0x7F};
  // These bytes are the bits 0x7FC00001, a quiet NaN with a 1 in its lowest bit. Since a NaN
  // equals nothing, the check writes it out again and compares the bytes.
  const float read = decodeFloat32(nan.data());
  EXPECT_TRUE(std::isnan(read));
  std::array<unsigned char, 4> written{};
  encodeFloat32(written.data(), read);
  EXPECT_EQ(written, nan);
}
