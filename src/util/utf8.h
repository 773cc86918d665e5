// UTF-8 conversions of wide text, for the character names that the stores
// keep in UTF-8 (bounties, the character table).
#pragma once

#include <string>

// Wide text (UTF-16 or UTF-32, as wchar_t is) as UTF-8.
std::string toUtf8(const std::wstring& text);
// UTF-8 as wide text; malformed sequences become U+FFFD.
std::wstring fromUtf8(const std::string& text);
