/*
 * Feeds a table of texts to parseWholeNumber and expects a value just for plain ASCII digits that
 * fit a signed 64-bit integer; signs, spaces, letters, other scripts' digits and the empty text
 * give nullopt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/admin_numbers.h"

TEST(AdminNumbers, OnlyDigitsWithin64Bits) {
  static const struct {
    const wchar_t* text;
    std::optional<int64_t> value;
  } cases[] = {
      {L"0", 0},
      {L"007", 7},
      {L"9223372036854775807", INT64_MAX},
      {L"9223372036854775808", std::nullopt},
      {L"99999999999999999999", std::nullopt},
      {L"18446744073709551621", std::nullopt},  // wraps to 5 in 64 bits
      {L"", std::nullopt},
      {L"+5", std::nullopt},
      {L"-5", std::nullopt},
      {L" 5", std::nullopt},
      {L"5 ", std::nullopt},
      {L"5x", std::nullopt},
      {L"1e3", std::nullopt},
      {L"\x0665", std::nullopt},  // an Arabic-Indic five
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    // Comparing optionals also tells a refused text from a parsed 0.
    EXPECT_EQ(parseWholeNumber(c.text), c.value);
  }
}
