// The text the plugin exchanges with the database: UTF-8, the character set
// its connection declares (utf8mb4). Every name and every other text that is
// bound to a statement or compared with a column passes through here, so
// that a name is stored as the characters it has: two different names never
// meet in one row, and the tables read the same to every tool outside.
#pragma once

#include <string>

// Wide text (a name from the host or the game) as the database's text.
std::string dbText(const std::wstring& text);
// The database's text as wide text; malformed sequences become U+FFFD.
std::wstring wideFromDb(const std::string& text);
