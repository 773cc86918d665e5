#include "util/seed_buffer.h"

#include <array>
#include <cstddef>

#include "platform/os.h"

namespace {

// 64 values are one read of 256 bytes, the most the system hands out at once
// without ever cutting a read short; a first dock takes a few dozen.
constexpr std::size_t kBlock = 64;

std::array<uint32_t, kBlock> buffered;
std::size_t next = 0;
std::size_t filled = 0;

}  // namespace

uint32_t nextSeed() {
  if (next == filled) {
    filled = os::randomDeviceValues(buffered.data(), buffered.size());
    next = 0;
  }
  return buffered[next++];
}

void resetSeedBuffer() {
  next = 0;
  filled = 0;
}
