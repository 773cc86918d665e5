// The coordinates of buoy orders and waypoints: plain decimal floats only, no
// infinity, no not-a-number, no hexadecimal form.
#include "channel/launcher_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(LauncherNumbers, ACoordinateIsAFiniteDecimalFloat) {
  static const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"1.5", 1.5f},
      {" \t-2000", -2000.0f},
      {"+7e2", 700.0f},
      {"12abc", 12.0f},  // the rest of the text is ignored
      {"0", 0.0f},
      {"0.25x1", 0.25f},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"nan", std::nullopt},
      {"-NaN", std::nullopt},
      {"nan(0x1)", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"+Infinity", std::nullopt},
      {"1e999", std::nullopt},
      {"0x1p4", std::nullopt},
      {"-0x10", std::nullopt},
      {" 0X1.8p1", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readLauncherCoordinate(c.text), c.value);
  }
}

}  // namespace
