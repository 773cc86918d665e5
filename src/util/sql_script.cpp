/*
 * Walks the text once and gathers characters into the current statement: quoted runs are copied
 * whole, comments shrink to one blank or newline, and a semicolon outside both, like the end of
 * the text, closes the statement.
 */
#include "util/sql_script.h"

#include <cctype>

std::vector<std::string> splitSqlStatements(const std::string& text) {
  std::vector<std::string> statements;
  std::string current;
  auto finish = [&] {
    auto first = current.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      auto last = current.find_last_not_of(" \t\r\n");
      statements.push_back(current.substr(first, last - first + 1));
    }
    current.clear();
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\'' || c == '"' || c == '`') {
      current += c;
      for (++i; i < n; ++i) {
        current += text[i];
        // A backslash takes the next character with it, so 'a\';b' stays one string; between
        // backticks it is an ordinary character.
        if (text[i] == '\\' && c != '`' && i + 1 < n) {
          current += text[++i];
        } else if (text[i] == c) {
          if (i + 1 < n && text[i + 1] == c) {
            current += text[++i];
          } else {
            break;
          }
        }
      }
    } else if (c == '#' || (c == '-' && i + 2 < n && text[i + 1] == '-' &&
                            std::isspace(static_cast<unsigned char>(text[i + 2])))) {
      while (i < n && text[i] != '\n') ++i;
      // The newline keeps the words on either side of the comment apart.
      current += '\n';
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) ++i;
      ++i;
      current += ' ';
    } else if (c == ';') {
      finish();
    } else {
      current += c;
    }
  }
  finish();
  return statements;
}
