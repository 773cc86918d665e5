// Texts from patterns: integers exactly as std::to_wstring and std::to_string
// write them, the pieces in the order of the places, and braces doubled in a
// pattern as one. (That a pattern whose places do not match its arguments
// does not compile is the check of tests/compile/.)
#include "util/text_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Every value of interest of an integer type, written alone, in a text and in
// both widths, against the runtime's own conversion.
template <typename T>
void expectWrittenAsToString() {
  using Limits = std::numeric_limits<T>;
  const T values[] = {
      Limits::min(), static_cast<T>(Limits::min() + 1), static_cast<T>(-1), T{0}, T{1}, T{9}, T{10},
      T{100},        static_cast<T>(Limits::max() - 1), Limits::max()};
  for (const T value : values) {
    EXPECT_EQ(formatText(L"{}", value), std::to_wstring(value));
    EXPECT_EQ(formatText("{}", value), std::to_string(value));
    EXPECT_EQ(formatText(L"a {} b", value), L"a " + std::to_wstring(value) + L" b");
  }
}

TEST(TextFormat, IntegersAreWrittenAsToStringWritesThem) {
  expectWrittenAsToString<short>();
  expectWrittenAsToString<unsigned short>();
  expectWrittenAsToString<int>();
  expectWrittenAsToString<unsigned>();
  expectWrittenAsToString<long>();
  expectWrittenAsToString<unsigned long>();
  expectWrittenAsToString<long long>();
  expectWrittenAsToString<unsigned long long>();
  expectWrittenAsToString<int32_t>();
  expectWrittenAsToString<uint32_t>();
  expectWrittenAsToString<int64_t>();
  expectWrittenAsToString<uint64_t>();
}

TEST(TextFormat, FillsThePlacesInTurn) {
  const std::wstring name = L"Jürgen";
  const std::wstring_view view = L"Ærø";
  const struct {
    std::wstring text;
    const wchar_t* expected;
  } cases[] = {
      {formatText(L""), L""},
      {formatText(L"Trade Mission accepted."), L"Trade Mission accepted."},
      {formatText(L"{}", 0), L"0"},
      {formatText(L"{}", -7), L"-7"},
      {formatText(L"{}", INT_MIN), L"-2147483648"},
      {formatText(L"{}", INT64_MIN), L"-9223372036854775808"},
      {formatText(L"{}", UINT32_MAX), L"4294967295"},
      {formatText(L"{}", UINT64_MAX), L"18446744073709551615"},
      {formatText(L"{}", 1000000), L"1000000"},  // no grouping
      {formatText(L"{}{}", 1, 2), L"12"},
      {formatText(L"{}{}{}", L"a", -1, L"b"), L"a-1b"},
      {formatText(L"{}", L""), L""},
      {formatText(L"[{}]", L""), L"[]"},
      {formatText(L"{} at the start", 3), L"3 at the start"},
      {formatText(L"at the end {}", 3), L"at the end 3"},
      {formatText(L"Wegpunkt für {} gesetzt.\n", name), L"Wegpunkt für Jürgen gesetzt.\n"},
      {formatText(L"{}, {}", view, name), L"Ærø, Jürgen"},
      {formatText(L"{}", L"\U0001F680 Rocket"),
       L"\U0001F680 Rocket"},                         // a surrogate pair where wchar_t is 16-bit
      {formatText(L"{}", L"{} {{ }}"), L"{} {{ }}"},  // an argument is never read as a pattern
      {formatText(L"Reward: {} Credits. Jumps: {}", L"1,000", 4), L"Reward: 1,000 Credits. Jumps: 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(TextFormat, DoubledBracesStandForOne) {
  static const struct {
    std::wstring text;
    const wchar_t* expected;
  } cases[] = {
      {formatText(L"{{"), L"{"},          {formatText(L"}}"), L"}"},
      {formatText(L"{{}}"), L"{}"},  // an escaped pair is no place
      {formatText(L"{{{}}}", 5), L"{5}"}, {formatText(L"{{}}{}", 5), L"{}5"},
      {formatText(L"{}{{}}", 5), L"5{}"}, {formatText(L"a {{b}} c"), L"a {b} c"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(TextFormat, NarrowTextsFillTheSameWay) {
  const std::string tree = "PLAYER_PVE";
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {formatText("no places"), "no places"},
      {formatText("XP:{};SkillTree:{};", int64_t{-5}, tree), "XP:-5;SkillTree:PLAYER_PVE;"},
      {formatText("{}{}", INT_MIN, UINT32_MAX), "-21474836484294967295"},
      {formatText("{{{}}}", "x"), "{x}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// The count of places that the compile-time check compares with the
// arguments: escaped braces are none.
static_assert(text_format::countPlaces<wchar_t>(L"") == 0);
static_assert(text_format::countPlaces<wchar_t>(L"{}{}") == 2);
static_assert(text_format::countPlaces<wchar_t>(L"{{}}") == 0);
static_assert(text_format::countPlaces<wchar_t>(L"{{{}}}") == 1);
static_assert(text_format::countPlaces<char>("a {} b {} c {}") == 3);

// Only texts and integers are pieces: a character, a truth value or a
// floating-point number would be written as something other than its text.
static_assert(text_format::Piece<int, wchar_t> && text_format::Piece<uint64_t, char>);
static_assert(text_format::Piece<std::wstring, wchar_t> && text_format::Piece<const wchar_t*, wchar_t>);
static_assert(!text_format::Piece<std::string, wchar_t> && !text_format::Piece<std::wstring, char>);
static_assert(!text_format::Piece<bool, wchar_t> && !text_format::Piece<char, char> &&
              !text_format::Piece<wchar_t, wchar_t>);
static_assert(!text_format::Piece<float, wchar_t> && !text_format::Piece<double, char>);

}  // namespace
