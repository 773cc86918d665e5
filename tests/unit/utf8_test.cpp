// UTF-8 conversions of character names.
#include <gtest/gtest.h>

#include "util/utf8.h"

namespace {

TEST(Utf8, RoundTripsNames) {
  static const wchar_t* const names[] = {L"", L"Alice", L"Jürgen Weiß", L"Ægir-\u20AC", L"\U0001F680 Rocket"};
  for (const wchar_t* name : names) EXPECT_EQ(fromUtf8(toUtf8(name)), name);
  // Fixed bytes catch an error that both directions share, which a round trip alone would hide.
  EXPECT_EQ(toUtf8(L"Jürgen"), "J\xC3\xBCrgen");
  EXPECT_EQ(toUtf8(L"\u20AC"), "\xE2\x82\xAC");
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  // A truncated sequence gives one replacement character; overlong and surrogate forms give one
  // per byte. "a\xFF" is split from "b" because the escape would otherwise swallow the b as a hex
  // digit.
  static const struct {
    const char* bytes;
    const wchar_t* wide;
  } cases[] = {
      {"a\xFF" "b", L"a\uFFFDb"},
      {"\xC3", L"\uFFFD"},                 // cut off
      {"\xC0\xAF", L"\uFFFD\uFFFD"},       // overlong
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.wide) << c.bytes;
}

TEST(Utf8, EveryPlaneAndLoneSurrogates) {
  static const struct {
    const wchar_t* wide;
    const char* utf8;
  } cases[] = {
      {L"plain", "plain"},
      {L"Gr\u00FC\u00DFe \u20AC",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC"},
      {L"rocket \U0001F680", "rocket \xF0\x9F\x9A\x80"},
      {L"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf8(c.wide), c.utf8) << c.utf8;
    EXPECT_EQ(fromUtf8(c.utf8), c.wide) << c.utf8;
  }
  // Built from a number because a universal character name may not denote a surrogate. The result
  // is U+FFFD in UTF-8.
  const std::wstring loneSurrogate(1, static_cast<wchar_t>(0xDC00));
  EXPECT_EQ(toUtf8(loneSurrogate), "\xEF\xBF\xBD");
}

}  // namespace
