// A pattern whose places do not match its arguments, or with a brace that is
// neither a place nor doubled, must not compile. Compiled once per case by
// the tests of tests/CMakeLists.txt; without a case it compiles.
#include "util/text_format.h"

#include <string>

std::wstring text() {
#if defined(TOO_FEW_ARGUMENTS)
  return formatText(L"Reward: {} Credits, Jumps: {}", 5);
#elif defined(TOO_MANY_ARGUMENTS)
  return formatText(L"Reward: {} Credits", 5, 4);
#elif defined(ARGUMENTS_FOR_NO_PLACE)
  return formatText(L"Reward", 5);
#elif defined(NARROW_TOO_FEW)
  return std::wstring(formatText("XP:{};SkillTree:{};", 1).size(), L' ');
#elif defined(LONE_OPEN_BRACE)
  return formatText(L"Reward: { {}", 5);
#elif defined(LONE_CLOSE_BRACE)
  return formatText(L"Reward: {} }", 5);
#else
  return formatText(L"Reward: {} Credits, Jumps: {} {{}}", 5, 4) + formatText(L"") +
         std::wstring(formatText("XP:{};", 1).size(), L' ');
#endif
}
