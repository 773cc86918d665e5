#include "util/client_reference.h"

#include <cwctype>

namespace {

// A control character, the space, or any other character the runtime calls
// white space.
bool isBlank(wchar_t c) {
  return c <= L' ' || std::iswspace(static_cast<wint_t>(c));
}

}  // namespace

std::wstring clientReference(unsigned clientID) {
  // Asked for on every lookup of a player: the digits are written here,
  // without the locale's formatting of std::to_wstring.
  wchar_t digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + clientID % 10);
    clientID /= 10;
  } while (clientID != 0);
  std::wstring reference = L"id ";
  while (count > 0) reference += digits[--count];
  return reference;
}

bool readsAsClientReference(std::wstring_view name) {
  std::size_t i = 0;
  while (i < name.size() && isBlank(name[i])) ++i;
  return name.size() - i >= 3 && (name[i] == L'i' || name[i] == L'I') &&
         (name[i + 1] == L'd' || name[i + 1] == L'D') && isBlank(name[i + 2]);
}
