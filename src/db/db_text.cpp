/*
 * Passes text between wide strings and UTF-8 through the shared helpers.
 */
#include "db/db_text.h"

#include "util/utf8.h"

std::string dbText(const std::wstring& text) {
  return toUtf8(text);
}

std::wstring wideFromDb(const std::string& text) {
  return fromUtf8(text);
}
