// The server's C runtime generator and the system's random source.
//
// On Linux rand and srand are defined here with C linkage so that the
// executable's definitions take precedence over the C library's, for the host
// itself and for every plugin it loads (the dynamic linker searches the
// executable first). On Windows the runtime's own are used.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "game/world.h"
#include "platform/os.h"

#ifndef _WIN32
#include <sys/random.h>
#endif

#ifndef _WIN32
namespace {
unsigned int crtState = 1;  // the runtime starts as if seeded with 1
}

extern "C" int rand() noexcept {
  crtState = crtState * 214013u + 2531011u;
  return static_cast<int>((crtState >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned int seed) noexcept {
  crtState = seed;
}
#endif

namespace {

std::random_device& systemDevice() {
  static std::random_device device;
  return device;
}

// Fills `values` from the system's source, in one read where the system has
// one (reads of up to 256 bytes are never cut short).
void readSystemValues(uint32_t* values, std::size_t count) {
#ifndef _WIN32
  const std::size_t bytes = count * sizeof(uint32_t);
  if (bytes <= 256 && getrandom(values, bytes, 0) == static_cast<ssize_t>(bytes)) return;
#endif
  for (std::size_t i = 0; i < count; ++i) values[i] = systemDevice()();
}

}  // namespace

uint32_t os::randomDeviceValue() {
  auto& w = sim::world();
  if (w.randomValues.empty()) {
    if (w.seededRandom) return static_cast<uint32_t>((*w.seededRandom)());
    return systemDevice()();
  }
  // A fixed source gives its values in order and then repeats the last one.
  const uint32_t value = w.randomValues[std::min(w.randomIndex, w.randomValues.size() - 1)];
  if (w.randomIndex < w.randomValues.size()) ++w.randomIndex;
  return value;
}

std::size_t os::randomDeviceValues(uint32_t* values, std::size_t count) {
  if (count == 0) return 0;
  const auto& w = sim::world();
  if (!w.randomValues.empty() || w.seededRandom) {
    values[0] = randomDeviceValue();
    return 1;
  }
  readSystemValues(values, count);
  return count;
}

void sim::seedRandomSource(uint32_t seed) {
  world().seededRandom.emplace(seed);
}
