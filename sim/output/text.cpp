/*
 * Renders narrow server bytes, wide texts and numbers for output. Narrow bytes are widened and
 * then encoded as UTF-8, a step quoted1252 takes for each byte it does not escape. Wide text is
 * walked by character, so the UTF-16LE result is the same for 16-bit and 32-bit wchar_t.
 */
#include "output/text.h"

#include <cstdint>
#include <cstdio>

#include "platform/host.h"
#include "util/utf8.h"

namespace sim {

namespace {

// The character that starts at text[i], and moves i past it: where wchar_t
// is 16-bit, a surrogate pair is one character.
uint32_t nextCharacter(const std::wstring& text, std::size_t& i) {
  auto c = static_cast<uint32_t>(text[i++]);
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
      const auto low = static_cast<uint32_t>(text[i]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ++i;
        // Ten bits come from each half: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      }
    }
  }
  // A surrogate without its partner is returned as it stands, and utf16leBytes writes it as one
  // unit.
  return c;
}

}  // namespace

std::string utf8From1252(const std::string& bytes) {
  return toUtf8(stows(bytes));
}

std::string utf16leBytes(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    uint32_t c = nextCharacter(text, i);
    auto put = [&out](uint32_t unit) {
      // Low byte first: U+20AC becomes AC 20.
      out += static_cast<char>(unit & 0xFF);
      out += static_cast<char>((unit >> 8) & 0xFF);
    };
    if (c >= 0x10000) {
      c -= 0x10000;
      put(0xD800 | (c >> 10));
      put(0xDC00 | (c & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

std::string quoted1252(const std::string& bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    // Where char is signed, bytes from 0x80 on would be negative and pass the control-byte test
    // below.
    const auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", b);
          out += hex;
        } else {
          out += utf8From1252(std::string(1, ch));
        }
    }
  }
  return out + "\"";
}

std::string hexBytes(const unsigned char* data, std::size_t size) {
  std::string out;
  char hex[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", data[i]);
    if (i) out += ' ';
    out += hex;
  }
  return out;
}

std::string number(float value) {
  char buffer[32];
  // "%g" keeps six significant digits and drops trailing zeros: 0.5 stays 0.5, 1234567 becomes
  // 1.23457e+06.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::wstring asciiLower(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

}  // namespace sim
