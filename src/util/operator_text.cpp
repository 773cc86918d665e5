#include "util/operator_text.h"

namespace {

constexpr wchar_t kHexDigits[] = L"0123456789abcdef";

void appendHex(std::wstring& out, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

std::wstring escapeControls(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const auto code = static_cast<unsigned>(c);
    if (c == L'\n') {
      out += L"\\n";
    } else if (c == L'\r') {
      out += L"\\r";
    } else if (c == L'\t') {
      out += L"\\t";
    } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      out += L"\\x";
      appendHex(out, code, 2);
    } else if (code == 0x2028 || code == 0x2029) {
      out += L"\\u";
      appendHex(out, code, 4);
    } else {
      out += c;
    }
  }
  return out;
}
