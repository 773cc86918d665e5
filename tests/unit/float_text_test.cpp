// The float reader of outside text: for every text the value, the end and
// errno of the runtime's strtof, also for numbers of thousands of digits that
// it reads in their short form.
#include "util/float_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Reading {
  uint32_t bits;  // the value's bits, so that -0 and each NaN count
  std::ptrdiff_t consumed;
  int error;
  bool operator==(const Reading&) const = default;
};

template <typename Read>
Reading readWith(Read read, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const float value = read(text.c_str(), &end);
  const int error = errno;
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return {bits, end - text.c_str(), error};
}

void expectAsRuntime(const std::string& text) {
  const Reading ours = readWith(readFloatPrefix, text);
  const Reading runtime = readWith([](const char* t, char** e) { return std::strtof(t, e); }, text);
  EXPECT_EQ(ours, runtime) << text.substr(0, 60) << "... (" << text.size() << " characters)";
}

std::string repeat(char c, std::size_t n) {
  return std::string(n, c);
}

TEST(FloatText, ShortAndLongNumbersReadAsTheRuntimeReadsThem) {
  const std::string cases[] = {
      "",
      "1.5",
      "  -2.25e3;",
      "+.5",
      ".",
      "-",
      "e5",
      "1e",
      "1e+",
      "1.2.3",
      "0x1p4",
      "inf",
      "-nan",
      "1e-50",
      "3.4028236e38",
      // Long forms (beyond the runtime's own path).
      "1." + repeat('3', 5000),
      "-0." + repeat('3', 5000) + "e7,",
      repeat('9', 2000),
      repeat('9', 2000) + "e-2000",
      repeat('0', 3000) + "1.5",
      "0." + repeat('0', 3000) + "1",
      "0." + repeat('0', 3000) + "1e3040",
      "0." + repeat('0', 3000),
      "-" + repeat('0', 3000) + ".",
      "1" + repeat('0', 1500) + "e-1500",
      "1" + repeat('0', 1500) + "e-1538",  // near the smallest normal float
      "1" + repeat('0', 1500) + "e-1546",  // subnormal
      "1" + repeat('0', 1500) + "e-1600",  // underflows
      "1." + repeat('0', 1500) + "e" + repeat('9', 30),
      "1." + repeat('0', 1500) + "e-" + repeat('9', 30),
      "1." + repeat('5', 1500) + "e",
      "1." + repeat('5', 1500) + "e-x",
      "0x" + repeat('f', 3000),
      "0x1." + repeat('8', 3000),
      // Midpoints between two floats: only the digits far beyond decide.
      "16777217." + repeat('0', 2000),
      "16777217." + repeat('0', 2000) + "1",
      "16777219." + repeat('0', 2000),
      "1677721" + repeat('6', 1) + "." + repeat('9', 2000),
      "0.1000000014901161193847656250" + repeat('0', 2000) + "1",  // just above the midpoint above 0.1f
      "0.1000000014901161193847656250" + repeat('0', 2000),
      "0.1000000014901161193847656249" + repeat('9', 2000),
      "340282356779733661637539395458142568448" + repeat('0', 1200) + "e-1200",  // float max + half ulp
      "340282356779733661637539395458142568447" + repeat('9', 1200) + "e-1200",
  };
  for (const std::string& text : cases) expectAsRuntime(text);
}

// Random long numbers of digits, points, exponents and signs.
TEST(FloatText, RandomLongNumbers) {
  std::mt19937 random(20240611);
  const char alphabet[] = "0000123456789.eE+-";
  for (int round = 0; round < 200; ++round) {
    std::string text = random() % 2 ? "-" : "";
    const std::size_t length = 1000 + random() % 2000;
    const std::size_t mantissa = random() % 4 == 0 ? 1 : length;
    while (text.size() < mantissa) text += random() % 10 == 0 ? '0' + random() % 10 : '0';
    text.insert(random() % text.size() + (text[0] == '-' ? 1 : 0), 1, "123456789"[random() % 9]);
    if (random() % 2) text.insert(text.size() / (1 + random() % 4), ".");
    for (int tail = random() % 5; tail > 0; --tail) text += alphabet[random() % (sizeof alphabet - 1)];
    expectAsRuntime(text);
  }
}

}  // namespace
