#include "util/float_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Numbers up to this many characters go to the runtime as they are.
constexpr std::size_t kShortNumber = 1024;
// Significant digits kept in the short form: more than any decimal midpoint
// between two doubles has (767), so the rounding cannot change.
constexpr std::size_t kKeptDigits = 800;
// Decimal exponents beyond this give zero or infinity for every kept digit
// string; the parts of the exponent are counted up to a far larger bound.
constexpr int64_t kExponentLimit = 100000;
constexpr int64_t kCountLimit = 1'000'000'000'000'000;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int64_t clamp(int64_t value, int64_t limit) {
  return value > limit ? limit : value < -limit ? -limit : value;
}

}  // namespace

float readFloatPrefix(const char* text, char** end) {
  const char* p = text;
  while (isBlank(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* const number = p;
  // Hexadecimal numbers, infinities and not-a-number are the runtime's own.
  if (!isDigit(*p) && *p != '.') return std::strtof(text, end);
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return std::strtof(text, end);

  // The decimal syntax: digits, an optional point with digits, at least one
  // digit in all, then an exponent that counts only with digits.
  std::string kept;  // significant digits, the first non-zero on
  bool dropped = false;
  int64_t pointShift = 0;  // the value is 0.<kept> x 10^pointShift
  bool anyDigit = false;
  bool afterPoint = false;
  for (;; ++p) {
    if (*p == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (!isDigit(*p)) break;
    anyDigit = true;
    if (kept.empty() && *p == '0') {
      if (afterPoint) pointShift = clamp(pointShift - 1, kCountLimit);
      continue;
    }
    if (!afterPoint) pointShift = clamp(pointShift + 1, kCountLimit);
    if (kept.size() < kKeptDigits)
      kept += *p;
    else if (*p != '0')
      dropped = true;
  }
  if (!anyDigit) return std::strtof(text, end);
  int64_t exponent = 0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool negativeExponent = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (isDigit(*q)) {
      for (; isDigit(*q); ++q) exponent = clamp(exponent * 10 + (*q - '0'), kCountLimit);
      if (negativeExponent) exponent = -exponent;
      p = q;
    }
  }
  if (static_cast<std::size_t>(p - number) <= kShortNumber) return std::strtof(text, end);

  std::string shortForm = negative ? "-0." : "0.";
  if (kept.empty()) {
    shortForm += '0';
  } else {
    shortForm += kept;
    if (dropped) shortForm += '1';
    shortForm += 'e' + std::to_string(clamp(pointShift + exponent, kExponentLimit));
  }
  const float value = std::strtof(shortForm.c_str(), nullptr);
  if (end) *end = const_cast<char*>(p);
  return value;
}
