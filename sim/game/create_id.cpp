// The game's nickname hash: a CRC-style table walk over the lower-cased name,
// byte-reversed and folded into the upper half of the 32-bit range.
#include <array>
#include <cstdint>

#include "platform/game.h"

namespace {

constexpr uint32_t kPolynomial = 0x28004000;

constexpr std::array<uint32_t, 256> makeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t x = i;
    for (int round = 0; round < 8; ++round) x = (x & 1) ? (x >> 1) ^ kPolynomial : x >> 1;
    table[i] = x;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();
static_assert(kTable[1] == 0x00500080 && kTable[128] == 0x28004000 && kTable[255] == 0x30307F80);

}  // namespace

uint CreateID(const char* nickname) {
  uint32_t h = 0;
  if (nickname != nullptr) {
    for (const char* p = nickname; *p != '\0'; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      h = (h >> 8) ^ kTable[(h & 0xFF) ^ c];
    }
  }
  h = (h >> 24) | ((h >> 8) & 0x0000FF00) | ((h << 8) & 0x00FF0000) | (h << 24);
  return (h >> 2) | 0x80000000u;
}
