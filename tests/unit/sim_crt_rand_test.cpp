// rand and srand have the server runtime's semantics, for the host and for a
// loaded plugin: on Windows they are the runtime's own, on Linux the
// executable's definitions take precedence over the C library's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "os/shared_library.h"

namespace {

std::vector<int> draws(int (*generator)(), int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(generator());
  return values;
}

int hostRand() {
  return std::rand();
}

TEST(CrtRand, KnownSequences) {
  static const struct {
    unsigned seed;
    std::vector<int> values;
  } cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}},
      {0, {38, 7719, 21238, 2437, 8855}},
  };
  for (const auto& c : cases) {
    std::srand(c.seed);
    EXPECT_EQ(draws(&hostRand, 5), c.values) << "seed " << c.seed;
  }
}

TEST(CrtRand, StaysWithinFifteenBits) {
  std::srand(12345);
  for (int i = 0; i < 100000; ++i) ASSERT_LE(std::rand(), 0x7FFF);
}

TEST(CrtRand, LoadedPluginDrawsFromTheSameGenerator) {
  std::string error;
  void* library =
      sim::openLibrary(std::string(VEXA_TEST_PLUGINS) + "/early_low_priority" + sim::kLibrarySuffix, error);
  ASSERT_NE(library, nullptr) << error;
  auto pluginRand = reinterpret_cast<int (*)()>(sim::librarySymbol(library, "RecordingPlugin_Rand"));
  ASSERT_NE(pluginRand, nullptr);
  std::srand(1);
  EXPECT_EQ(pluginRand(), 41);
  EXPECT_EQ(std::rand(), 18467);  // one shared state
  EXPECT_EQ(pluginRand(), 6334);
  sim::closeLibrary(library);
}

}  // namespace
