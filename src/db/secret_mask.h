// Keeping the database password out of the reports of database errors
// without damaging the rest of their text.
#pragma once

#include <cppconn/exception.h>

#include <string>

// What the message of a database error can repeat besides its own words.
enum class ErrorEcho {
  settings,         // connecting, logging in, a lost connection: host, port, user, schema
  settingsAndData,  // a refused statement: also values that the plugin sent
};

// The echo of a connector error, by its error number: the connector's own
// errors and the server's log-in and connection errors repeat settings only.
ErrorEcho echoOf(int errorCode);

// `text` with every occurrence of `password` shown as "***": anywhere when the
// password has at least kMaskAnywhereLength characters, otherwise only where
// it stands as a whole word. An empty password masks nothing.
std::string maskPassword(const std::string& text, const std::string& password);

// Passwords this long are masked also inside longer words.
inline constexpr std::size_t kMaskAnywhereLength = 8;

// `message` with the password SQLServerPass masked where the message can
// repeat it: inside each repeated connection setting that shows the password
// (a password line that ended up as the user, host, port or schema), and,
// when the message can repeat data, anywhere else as maskPassword does.
std::string withoutSecret(const std::string& message, ErrorEcho echo = ErrorEcho::settingsAndData);

// The message of a caught database error with the password masked.
std::string withoutSecret(const sql::SQLException& error);
