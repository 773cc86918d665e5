/*
 * Checks the conversions from ini text to unsigned, signed and float numbers with tables of
 * inputs. They skip leading spaces, read as far as the text forms a number, and throw when nothing
 * can be read or the value does not fit. The first two tests turn a throw into an Outcome and
 * compare the value only after a success. The last one compares the exact error texts, which the
 * game data loader repeats in its console messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "gamedata/strict_numbers.h"

namespace {

enum class Outcome { Value, Invalid, OutOfRange };

// Only the two expected exception types are translated. Any other one escapes and fails the test.
template <typename F>
Outcome outcome(F convert, const std::string& text) {
  try {
    convert(text);
    return Outcome::Value;
  } catch (const std::invalid_argument&) {
    return Outcome::Invalid;
  } catch (const std::out_of_range&) {
    return Outcome::OutOfRange;
  }
}

}  // namespace

TEST(StrictNumbers, UnsignedAsOnTheServer) {
  // A minus sign is accepted and wraps, so "-1" gives 2^32 - 1 = 4294967295, but "-4294967296" is
  // rejected because its magnitude needs more than 32 bits. Base 10 is fixed, so "0x10" stops at
  // the x and gives 0.
  static const struct {
    const char* text;
    Outcome outcome;
    uint32_t value;
  } cases[] = {
      {"196610", Outcome::Value, 196610},
      {"  42", Outcome::Value, 42},
      {"16MB", Outcome::Value, 16},
      {"1.5", Outcome::Value, 1},
      {"0.5", Outcome::Value, 0},
      {"+7", Outcome::Value, 7},
      {"-1", Outcome::Value, 4294967295u},
      {"4294967295", Outcome::Value, 4294967295u},
      {"00000000000000000012", Outcome::Value, 12},
      {"4294967296", Outcome::OutOfRange, 0},
      {"-4294967296", Outcome::OutOfRange, 0},
      {"99999999999999999999999", Outcome::OutOfRange, 0},
      {"", Outcome::Invalid, 0},
      {"abc", Outcome::Invalid, 0},
      {"-", Outcome::Invalid, 0},
      {"0x10", Outcome::Value, 0},
      {" - 1", Outcome::Invalid, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(parseUnsigned32, c.text), c.outcome) << c.text;
    if (c.outcome == Outcome::Value) {
      EXPECT_EQ(parseUnsigned32(c.text), c.value) << c.text;
    }
  }
}

TEST(StrictNumbers, SignedAndFloat) {
  // Both ends of the 32-bit range are tried together with the first value beyond each.
  static const struct {
    const char* text;
    Outcome outcome;
    int32_t value;
  } signedCases[] = {
      {"-2147483648", Outcome::Value, INT32_MIN}, {"2147483647", Outcome::Value, INT32_MAX},
      {"2147483648", Outcome::OutOfRange, 0},     {"-2147483649", Outcome::OutOfRange, 0},
      {"20 rounds", Outcome::Value, 20},          {"x5", Outcome::Invalid, 0},
  };
  for (const auto& c : signedCases) {
    EXPECT_EQ(outcome(parseSigned32, c.text), c.outcome) << c.text;
    if (c.outcome == Outcome::Value) {
      EXPECT_EQ(parseSigned32(c.text), c.value) << c.text;
    }
  }
  // In " 1.25e2x" the exponent is read and the x ends the number, giving 125. The value 1e39 is
  // above the float maximum of about 3.4e38.
  static const struct {
    const char* text;
    Outcome outcome;
    float value;
  } floatCases[] = {
      {"-200", Outcome::Value, -200.0f}, {" 1.25e2x", Outcome::Value, 125.0f}, {".5", Outcome::Value, 0.5f},
      {"1e39", Outcome::OutOfRange, 0},  {"abc", Outcome::Invalid, 0},         {"", Outcome::Invalid, 0},
  };
  for (const auto& c : floatCases) {
    EXPECT_EQ(outcome(parseFloat32, c.text), c.outcome) << c.text;
    if (c.outcome == Outcome::Value) {
      EXPECT_FLOAT_EQ(parseFloat32(c.text), c.value) << c.text;
    }
  }
}

TEST(StrictNumbers, ErrorTexts) {
  static const struct {
    // The lambdas drop the differing return types, so the three parsers fit one function pointer
    // type.
    void (*convert)(const std::string&);
    const char* input;
    const char* what;
  } cases[] = {
      {[](const std::string& t) { parseUnsigned32(t); }, "x", "invalid stoul argument"},
      {[](const std::string& t) { parseUnsigned32(t); }, "5000000000", "stoul argument out of range"},
      {[](const std::string& t) { parseSigned32(t); }, "x", "invalid stoi argument"},
      {[](const std::string& t) { parseSigned32(t); }, "3000000000", "stoi argument out of range"},
      {[](const std::string& t) { parseFloat32(t); }, "x", "invalid stof argument"},
      {[](const std::string& t) { parseFloat32(t); }, "1e40", "stof argument out of range"},
  };
  for (const auto& c : cases) {
    try {
      c.convert(c.input);
      // Reached only when the conversion did not throw. It records the failure and lets the
      // remaining cases run.
      ADD_FAILURE() << "no error for " << c.input;
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.what);
    }
  }
}
