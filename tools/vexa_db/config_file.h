// The [SQL] section of the plugin's config.cfg, read as the plugin reads it:
// the game's INI syntax ("[Section]", "key = value", ";" comments), section
// and key names without regard to case, the value up to its first comma with
// the blanks around it dropped, a repeated key's last value.
#pragma once

#include <optional>
#include <string>

// Where the database is and how to log in.
struct DbLogin {
  std::string host, port, user, password, schema;
};

// The login that the text of a config.cfg names; nullopt, with `missing` set
// to the absent keys ("SQLServerIP, SQLServerPort"), when any of the five is
// not there.
std::optional<DbLogin> loginFromConfig(const std::string& text, std::string& missing);

// The database as the tool names it: user@host:port/schema, the password
// masked wherever a setting repeats it.
std::string shownAddress(const DbLogin& login);
