/*
 * Turns config text into a login and a login into text fit to show. The parser walks the lines
 * once, tracks whether it is inside the right section, and stores values through a table that ties
 * each key to a login field. A login comes back only when all keys were found.
 */
#include "config_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "db/secret_mask.h"

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct Key {
  const char* name;
  std::string DbLogin::*field;
};
// The order here is also the order in which absent keys are listed.
constexpr Key kKeys[] = {
    {"SQLServerIP", &DbLogin::host},         {"SQLServerPort", &DbLogin::port},
    {"SQLServerUser", &DbLogin::user},       {"SQLServerPass", &DbLogin::password},
    {"SQLServerDatabase", &DbLogin::schema},
};

}  // namespace

std::optional<DbLogin> loginFromConfig(const std::string& text, std::string& missing) {
  DbLogin login;
  bool seen[std::size(kKeys)] = {};
  bool inSql = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Cutting the comment first means a ";" ends the line even inside a value.
    line = trimmed(line.substr(0, line.find(';')));
    if (line.empty()) continue;
    if (line.front() == '[') {
      const auto end = line.find(']');
      // A header without "]" also ends the section, so keys below it are ignored.
      inSql = end != std::string::npos && lowered(trimmed(line.substr(1, end - 1))) == "sql";
      continue;
    }
    const auto equals = line.find('=');
    if (!inSql || equals == std::string::npos) continue;
    const std::string key = lowered(trimmed(line.substr(0, equals)));
    const std::string rest = line.substr(equals + 1);
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
      if (key != lowered(kKeys[i].name)) continue;
      // "3306, x" gives "3306". Later lines overwrite earlier ones.
      login.*kKeys[i].field = trimmed(rest.substr(0, rest.find(',')));
      // Marks the key as present even when its value is empty, so an empty password is not
      // reported as missing.
      seen[i] = true;
    }
  }
  missing.clear();
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    if (seen[i]) continue;
    if (!missing.empty()) missing += ", ";
    missing += kKeys[i].name;
  }
  if (!missing.empty()) return std::nullopt;
  return login;
}

std::string shownAddress(const DbLogin& login) {
  const auto shown = [&](const std::string& setting) { return maskPassword(setting, login.password); };
  return shown(login.user) + "@" + shown(login.host) + ":" + shown(login.port) + "/" + shown(login.schema);
}
