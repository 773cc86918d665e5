// rand and srand have the server runtime's semantics, for the host and for a
// plugin loaded with dlopen (the executable's definitions take precedence).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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
  void* library = dlopen((std::string(VEXA_TEST_PLUGINS) + "/early_low_priority.so").c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  auto pluginRand = reinterpret_cast<int (*)()>(dlsym(library, "RecordingPlugin_Rand"));
  ASSERT_NE(pluginRand, nullptr);
  std::srand(1);
  EXPECT_EQ(pluginRand(), 41);
  EXPECT_EQ(std::rand(), 18467);  // one shared state
  EXPECT_EQ(pluginRand(), 6334);
  dlclose(library);
}

}  // namespace
