#include "db/connection.h"

#include <cppconn/driver.h>

#include <cstdlib>

#include "db/settings.h"
#include "platform/host.h"

namespace {

constexpr const char* kTestStatement = "SELECT * FROM con_test;";

// The plugin's narrow text is Windows-1252 (the host's wstos/stows); the
// server's name for that code page is latin1. It is declared for what the
// plugin sends and for the results; without it the connector would send as
// utf8mb4 (the server refuses or mangles every non-ASCII name) and take
// results in each column's own character set.
constexpr const char* kConnectionCharset = "latin1";

// Narrow to wide with the standard conversion of the current locale; a text
// that the locale cannot read is widened byte by byte, as the single-byte C
// locale of the server's runtime does.
std::wstring widen(const std::string& text) {
  const size_t length = std::mbstowcs(nullptr, text.c_str(), 0);
  if (length != static_cast<size_t>(-1)) {
    std::wstring wide(length, L'\0');
    std::mbstowcs(wide.data(), text.c_str(), length + 1);
    return wide;
  }
  std::wstring wide;
  wide.reserve(text.size());
  for (unsigned char c : text) wide += static_cast<wchar_t>(c);
  return wide;
}

}  // namespace

DbConnection openDbConnection() {
  sql::Driver* driver = get_driver_instance();
  sql::ConnectOptionsMap options;
  options["hostName"] = sql::SQLString("tcp://" + SQLServerIP + ":" + SQLServerPort);
  options["userName"] = sql::SQLString(SQLServerUser);
  options["password"] = sql::SQLString(SQLServerPass);
  options["OPT_CHARSET_NAME"] = sql::SQLString(kConnectionCharset);
  options["characterSetResults"] = sql::SQLString(kConnectionCharset);
  DbConnection connection(driver->connect(options));
  connection->setSchema(SQLServerDatabase);
  return connection;
}

DbStatement prepare(sql::Connection& connection, const char* statement) {
  return DbStatement(connection.prepareStatement(statement));
}

bool testDbConnection() {
  try {
    DbConnection connection = openDbConnection();
    DbStatement probe = prepare(*connection, kTestStatement);
    probe->executeUpdate();
    ConPrint(std::wstring(L"done\n"));
    return true;
  } catch (const sql::SQLException& error) {
    reportSqlError(error.what());
    return false;
  }
}

std::string withoutSecret(const std::string& message) {
  if (SQLServerPass.empty()) return message;
  std::string text = message;
  for (size_t at = text.find(SQLServerPass); at != std::string::npos; at = text.find(SQLServerPass, at + 3)) {
    text.replace(at, SQLServerPass.size(), "***");
  }
  return text;
}

void reportSqlError(const std::string& message) {
  ConPrint(L"SQLException: " + widen(withoutSecret(message)));
  ConPrint(std::wstring(L"\n"));
}
