// Text that came from a player, as an operator is shown it (console lines,
// admin replies): no name can end a line there or hide a character in one.
#pragma once

#include <string>
#include <string_view>

// `text` with each control character written as an escape: "\n", "\r" and
// "\t" as such, the others of U+0000..U+001F and U+007F..U+009F as "\xNN",
// the line and paragraph separators as "\u2028" and "\u2029"; every other
// character, a backslash too, stays as it is.
std::wstring escapeControls(std::wstring_view text);
