#include "db/secret_mask.h"

#include "db/settings.h"

namespace {

// Server errors of logging in and of a connection that ends: they name the
// user, the client's host or the schema, never a value of a statement.
constexpr int kConnectionErrors[] = {
    1040,  // too many connections
    1043,  // bad handshake
    1044,  // access denied for user to database
    1045,  // access denied for user
    1049,  // unknown database
    1053,  // server shutdown in progress
    1129,  // host blocked
    1130,  // host not allowed to connect
    1152,  // aborted connection
    1184,  // aborted new connection
    1251,  // authentication method not supported
    1698,  // access denied without password
    1927,  // connection killed
    4031,  // disconnected after the idle time-out
};

// The connector's own errors (0) and the client library's (2000 to 2999).
bool isClientError(int errorCode) {
  return errorCode == 0 || (errorCode >= 2000 && errorCode < 3000);
}

// Letters, digits, '_' and every byte of a non-ASCII character (UTF-8 or a
// single-byte code page alike).
bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || byte == '_';
}

// True when `text` at [at, at + length) is not part of a longer word.
bool standsAlone(const std::string& text, std::size_t at, std::size_t length) {
  const bool startFree = at == 0 || !isWordByte(text[at - 1]);
  const bool endFree = at + length == text.size() || !isWordByte(text[at + length]);
  return startFree && endFree;
}

// `text` with each occurrence of `value` that `matches` accepts replaced.
template <typename Matches>
std::string replaceOccurrences(const std::string& text, const std::string& value,
                               const std::string& replacement, Matches matches) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at)) {
    if (!matches(at)) {
      ++at;
      continue;
    }
    result.append(text, from, at - from).append(replacement);
    at += value.size();
    from = at;
  }
  return result.append(text, from, std::string::npos);
}

}  // namespace

ErrorEcho echoOf(int errorCode) {
  if (isClientError(errorCode)) return ErrorEcho::settings;
  for (int code : kConnectionErrors)
    if (code == errorCode) return ErrorEcho::settings;
  return ErrorEcho::settingsAndData;
}

std::string maskPassword(const std::string& text, const std::string& password) {
  if (password.empty()) return text;
  const bool anywhere = password.size() >= kMaskAnywhereLength;
  return replaceOccurrences(text, password, "***", [&](std::size_t at) {
    return anywhere || standsAlone(text, at, password.size());
  });
}

std::string withoutSecret(const std::string& message, ErrorEcho echo) {
  if (SQLServerPass.empty()) return message;
  std::string text = message;
  for (const std::string* setting : {&SQLServerIP, &SQLServerPort, &SQLServerUser, &SQLServerDatabase}) {
    const std::string shown = maskPassword(*setting, SQLServerPass);
    if (shown == *setting) continue;
    const std::string before = text;
    text = replaceOccurrences(before, *setting, shown,
                              [&](std::size_t at) { return standsAlone(before, at, setting->size()); });
  }
  return echo == ErrorEcho::settingsAndData ? maskPassword(text, SQLServerPass) : text;
}

std::string withoutSecret(const sql::SQLException& error) {
  return withoutSecret(error.what(), echoOf(error.getErrorCode()));
}
