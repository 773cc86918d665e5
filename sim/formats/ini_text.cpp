// The game's text INI dialect: ';' comments anywhere, "[name]" headers, lines
// before the first header ignored, "key = v1, v2" split at the first '=' and
// then at every comma into trimmed values.
#include <charconv>

#include "formats/ini_document.h"

namespace sim::ini {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

Entry parseEntry(std::string_view line) {
  Entry entry;
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    entry.name = trim(line);
    return entry;
  }
  entry.name = trim(line.substr(0, equals));
  std::string_view value = trim(line.substr(equals + 1));
  entry.rawValue = value;
  // Every comma separates, so "x, , 1" has three values and "" has one.
  while (true) {
    std::size_t comma = value.find(',');
    Value part;
    part.text = trim(value.substr(0, comma));
    entry.values.push_back(std::move(part));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return entry;
}

}  // namespace

Document parseText(std::string_view text) {
  Document document;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    line = line.substr(0, line.find(';'));
    line = trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      name = trim(name.substr(0, name.find(']')));
      document.push_back(Section{std::string(name), {}});
      continue;
    }
    if (document.empty()) continue;  // before the first header
    document.back().entries.push_back(parseEntry(line));
  }
  return document;
}

std::string decimalText(int32_t value) {
  return std::to_string(value);
}

std::string decimalText(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace sim::ini
