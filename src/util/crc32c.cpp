#include "util/crc32c.h"

#include <array>

namespace {

// Entry i: the remainder of byte i, shifted through eight steps of the
// reflected polynomial.
constexpr std::array<uint32_t, 256> makeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0x82F63B78u : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

}  // namespace

uint32_t crc32cExtend(uint32_t crc, const void* bytes, std::size_t size) {
  const auto* byte = static_cast<const unsigned char*>(bytes);
  uint32_t state = ~crc;
  for (std::size_t i = 0; i < size; ++i) state = kTable[(state ^ byte[i]) & 0xFF] ^ (state >> 8);
  return ~state;
}
