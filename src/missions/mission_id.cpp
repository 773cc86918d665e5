#include "missions/mission_id.h"

#include <algorithm>

namespace {

// `typed` is the ASCII letter `upper` in either case.
bool isLetter(wchar_t typed, char upper) {
  return typed == static_cast<wchar_t>(upper) || typed == static_cast<wchar_t>(upper - 'A' + 'a');
}

bool isDigit(wchar_t typed) {
  return typed >= L'0' && typed <= L'9';
}

// The length of the letters the text begins with: 1 for T, 3 for PVE, 0 for neither.
std::size_t lettersAtStart(std::wstring_view text) {
  if (!text.empty() && isLetter(text[0], 'T')) return 1;
  if (text.size() >= 3 && isLetter(text[0], 'P') && isLetter(text[1], 'V') && isLetter(text[2], 'E'))
    return 3;
  return 0;
}

}  // namespace

std::optional<MissionId> parseMissionId(std::wstring_view text) {
  const std::size_t letters = lettersAtStart(text);
  if (letters == 0) return std::nullopt;
  const std::wstring_view digits = text.substr(letters);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  return MissionId{text.substr(0, letters), digits};
}
