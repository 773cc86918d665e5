// Player text as an operator is shown it: control characters escaped, every
// other character as it is.
#include <gtest/gtest.h>

#include <string>

#include "util/operator_text.h"
#include "util/utf8.h"

namespace {

TEST(OperatorText, EscapesControlCharactersAndKeepsTheRest) {
  static const struct {
    const wchar_t* text;
    const wchar_t* shown;
  } cases[] = {
      {L"Alice", L"Alice"},
      {L"J\u00fcrgen O'Neil\\n", L"J\u00fcrgen O'Neil\\n"},  // a typed backslash stays
      {L"G012\nLine\r\nEnd", L"G012\\nLine\\r\\nEnd"},
      {L"a\tb", L"a\\tb"},
      {L"\x01\x1f\x7f", L"\\x01\\x1f\\x7f"},
      {L"nel\x85"
       L"csi\x9b",
       L"nel\\x85csi\\x9b"},
      {L"\u00a0\u00ff\u20ac", L"\u00a0\u00ff\u20ac"},
      {L"line\u2028para\u2029", L"line\\u2028para\\u2029"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeControls(c.text), c.shown) << toUtf8(c.shown);
  EXPECT_EQ(escapeControls(std::wstring(L"a\0b", 3)), L"a\\x00b");
  // Shown twice, a text stays as it was shown once.
  EXPECT_EQ(escapeControls(escapeControls(L"x\ny")), L"x\\ny");
}

}  // namespace
