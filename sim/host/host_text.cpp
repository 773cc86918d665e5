// The host's text helpers. Narrow text is Windows-1252 throughout.
#include <cstdint>
#include <string>

#include "platform/host.h"

namespace {

// Unicode of the bytes 0x80..0x9F in Windows-1252; 0 where 1252 leaves the
// byte undefined (it then stands for the control character of the same value).
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

wchar_t widen(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
    return static_cast<wchar_t>(kHighControls[byte - 0x80]);
  return static_cast<wchar_t>(byte);
}

char narrow(wchar_t wide) {
  const auto c = static_cast<uint32_t>(wide);
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c >= 0x80 && c <= 0x9F) return kHighControls[c - 0x80] == 0 ? static_cast<char>(c) : '?';
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::wstring stows(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) out += widen(static_cast<unsigned char>(c));
  return out;
}

std::string wstos(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where wchar_t is 16-bit, a character beyond U+FFFF is a surrogate pair:
    // one character, so one '?'.
    if constexpr (sizeof(wchar_t) == 2) {
      const auto c = static_cast<uint32_t>(text[i]);
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && static_cast<uint32_t>(text[i + 1]) >= 0xDC00 &&
          static_cast<uint32_t>(text[i + 1]) <= 0xDFFF)
        ++i;
    }
    out += narrow(text[i]);
  }
  return out;
}

std::wstring itos(int value) {
  return std::to_wstring(value);
}

// Letters A-Z and the Latin-1 capitals À-Þ (without ×) become lower case.
std::wstring ToLower(std::wstring text) {
  for (wchar_t& c : text) {
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = static_cast<wchar_t>(c + 0x20);
  }
  return text;
}

std::string ToLower(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) c = static_cast<char>(b + 0x20);
  }
  return text;
}

// The game shows credits with a comma between groups of three digits.
std::wstring ToMoneyStr(int cash) {
  const long long value = cash;
  std::wstring digits = std::to_wstring(value < 0 ? -value : value);
  std::wstring grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += L',';
    grouped += digits[i];
  }
  return value < 0 ? L"-" + grouped : grouped;
}
