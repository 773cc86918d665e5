/*
 * Scans the text once, line by line, with one flag that tells whether the current group is the
 * client one. A password line there goes through withoutEndComment first and valueOf last, because
 * the quotes must still be in place when the end comment is cut off. The caller passes the whole
 * text; no file is opened here.
 */
#include "option_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr const char* kBlanks = " \t\r\n";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// `line` up to its first "#" outside quotes; a quote escaped with a
// backslash inside quotes does not end them.
std::string withoutEndComment(const std::string& line) {
  char quote = 0;
  bool escaped = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if ((c == '\'' || c == '"') && !escaped) {
      if (quote == 0) {
        quote = c;
      } else if (quote == c) {
        quote = 0;
      }
    }
    if (quote == 0 && c == '#') return line.substr(0, i);
    // Two backslashes cancel out: in "a\\" the first sets the flag, the second clears it, and the
    // quote after them ends the value.
    escaped = quote != 0 && c == '\\' && !escaped;
  }
  return line;
}

// The value as the clients take it: matching quotes dropped, escapes read.
std::string valueOf(std::string value) {
  // The size test keeps a value that is one lone quote from counting as its own pair.
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  std::string result;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and stays.
    if (value[i] != '\\' || i + 1 == value.size()) {
      result += value[i];
      continue;
    }
    switch (const char next = value[++i]) {
      case 'n':
        result += '\n';
        break;
      case 't':
        result += '\t';
        break;
      case 'r':
        result += '\r';
        break;
      case 'b':
        result += '\b';
        break;
      case 's':
        result += ' ';
        break;
      case '"':
      case '\'':
      case '\\':
        result += next;
        break;
      default:
        result += '\\';
        result += next;
    }
  }
  return result;
}

}  // namespace

std::optional<std::string> passwordFromOptionFile(const std::string& text) {
  std::optional<std::string> password;
  bool inClient = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '!') continue;
    if (line.front() == '[') {
      const auto end = line.find(']');
      // Each header sets the flag anew, so the group may appear more than once; a header without
      // "]" switches it off.
      inClient = end != std::string::npos && lowered(trimmed(line.substr(1, end - 1))) == "client";
      continue;
    }
    if (!inClient) continue;
    line = trimmed(withoutEndComment(line));
    const auto equals = line.find('=');
    // Without "=" the position is npos and substr takes the whole line, so a bare name is
    // recognised too.
    const std::string name = lowered(trimmed(line.substr(0, equals)));
    if (name != "password") continue;
    // A bare "password" asks for it: it gives none.
    password =
        equals == std::string::npos ? std::nullopt : std::optional(valueOf(trimmed(line.substr(equals + 1))));
  }
  return password;
}
