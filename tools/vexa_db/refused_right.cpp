#include "refused_right.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kDatabaseDenied = 1044;        // access denied for user to database
constexpr int kLoginDenied = 1045;           // access denied for user (the password)
constexpr int kTableDenied = 1142;           // COMMAND command denied ... for table
constexpr int kColumnDenied = 1143;          // COMMAND command denied ... for column
constexpr int kCreateUserDenied = 1211;      // not allowed to create new users
constexpr int kPrivilegeNeeded = 1227;       // you need (at least one of) the X privilege(s)
constexpr int kRoutineDenied = 1370;         // COMMAND command denied ... for routine
constexpr int kLoginWithoutPassword = 1698;  // access denied for user (no password given)

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The part of `message` between `before` and `after`; empty when it has no
// such part.
std::string between(const std::string& message, const std::string& before, const std::string& after) {
  const auto start = message.find(before);
  if (start == std::string::npos) return {};
  const auto from = start + before.size();
  const auto end = message.find(after, from);
  return end == std::string::npos ? std::string() : message.substr(from, end - from);
}

// The first `count` words of `statement`, in capitals, joined by one blank.
std::string leadingWords(const std::string& statement, std::size_t count) {
  std::string words;
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count; ++taken) {
    at = statement.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) break;
    const auto end = std::min(statement.find_first_of(" \t\r\n(;", at), statement.size());
    if (end == at) break;
    if (!words.empty()) words += ' ';
    words += upper(statement.substr(at, end - at));
    at = end;
  }
  return words;
}

// The command of `statement` as the server's rights name it.
std::string commandOf(const std::string& statement) {
  if (leadingWords(statement, 1) == "LOCK") return "LOCK TABLES";
  if (leadingWords(statement, 2) == "CREATE TEMPORARY") return "CREATE TEMPORARY TABLES";
  return leadingWords(statement, 1);
}

}  // namespace

std::optional<std::string> refusedRight(int errorCode, const std::string& message,
                                        const std::string& statement) {
  switch (errorCode) {
    case kTableDenied:
    case kColumnDenied:
    case kRoutineDenied:
      if (const auto end = message.find(" command denied"); end != std::string::npos && end > 0)
        return upper(message.substr(0, end));
      break;
    case kPrivilegeNeeded:
      if (std::string right = between(message, "the ", " privilege"); !right.empty()) return right;
      break;
    case kCreateUserDenied:
      return "CREATE USER";
    case kDatabaseDenied:
      break;
    default:
      return std::nullopt;
  }
  // A message in another form (another server, another language): the
  // statement's own command.
  const std::string command = commandOf(statement);
  if (command.empty()) return std::nullopt;
  return command;
}

bool isRefusedLogin(int errorCode) {
  return errorCode == kLoginDenied || errorCode == kLoginWithoutPassword;
}
