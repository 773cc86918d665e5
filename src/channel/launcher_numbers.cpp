/*
 * Reads one coordinate from launcher text: hexadecimal forms are turned away first, then the float
 * conversion runs, and its end pointer, errno and finiteness decide.
 */
#include "channel/launcher_numbers.h"

#include <cerrno>
#include <cmath>
#include <string>

#include "util/float_text.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number begins "0x" or "0X" after white space and a sign.
bool isHexadecimal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  return text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X";
}

}  // namespace

std::optional<float> readLauncherCoordinate(std::string_view text) {
  if (isHexadecimal(text)) return std::nullopt;
  // The conversion takes a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  // A leftover ERANGE from an earlier call would refuse a good number.
  errno = 0;
  const float value = readFloatPrefix(copy.c_str(), &end);
  if (end == copy.c_str() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}
