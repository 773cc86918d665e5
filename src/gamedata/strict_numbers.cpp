/*
 * Converts the leading number of a text and throws where there is none or it does not fit. The
 * integer parsers share one digit scan and differ in their range check and in how they apply the
 * sign; the float parser relies on readFloatPrefix and errno.
 */
#include "gamedata/strict_numbers.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "util/float_text.h"

namespace {

struct Digits {
  bool negative = false;
  bool any = false;
  bool overflow = false;  // the magnitude passed 2^32 - 1
  uint64_t magnitude = 0;
};

Digits scanDigits(const std::string& text) {
  Digits d;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    d.any = true;
    // Accumulation stops at the first excess, so the 64-bit magnitude cannot wrap however many
    // digits follow.
    if (!d.overflow) {
      d.magnitude = d.magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
      if (d.magnitude > UINT32_MAX) d.overflow = true;
    }
  }
  return d;
}

}  // namespace

uint32_t parseUnsigned32(const std::string& text) {
  Digits d = scanDigits(text);
  if (!d.any) throw std::invalid_argument("invalid stoul argument");
  if (d.overflow) throw std::out_of_range("stoul argument out of range");
  uint32_t value = static_cast<uint32_t>(d.magnitude);
  // "-1" gives 4294967295.
  return d.negative ? 0u - value : value;
}

int32_t parseSigned32(const std::string& text) {
  Digits d = scanDigits(text);
  if (!d.any) throw std::invalid_argument("invalid stoi argument");
  // The negative side reaches one further: 2147483648 passes only with a minus.
  uint64_t limit = d.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (d.overflow || d.magnitude > limit) throw std::out_of_range("stoi argument out of range");
  // Negated in 64 bits, because 2147483648 does not fit an int32_t.
  return d.negative ? static_cast<int32_t>(-static_cast<int64_t>(d.magnitude))
                    : static_cast<int32_t>(d.magnitude);
}

float parseFloat32(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // A leftover ERANGE would otherwise reject a good number.
  errno = 0;
  float value = readFloatPrefix(begin, &end);
  if (end == begin) throw std::invalid_argument("invalid stof argument");
  if (errno == ERANGE) throw std::out_of_range("stof argument out of range");
  return value;
}
