/*
 * Builds an int64_t digit by digit, stopping before a step would overflow.
 */
#include "common/admin_numbers.h"

#include <limits>

std::optional<int64_t> parseWholeNumber(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    const int digit = c - L'0';
    // After 922337203685477580 a digit 7 still fits, while 8 is refused.
    if (value > (kMost - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}
