/*
 * Turns what a settings load found into the words the console shows. checkDatabaseValue judges
 * single database values and notes the doubtful ones, while whatWasRead and disabledCauses build
 * their lines from the finished LoadFindings and the caller's verdict on the database. Both of
 * these handle an unopened file first, because the other findings mean nothing then.
 */
#include "frame/settings_findings.h"

#include "db/settings.h"
#include "frame/setting_notes.h"
#include "frame/settings.h"
#include "platform/host.h"

namespace {

// A port is a number from 1 to 65535, written in decimal digits.
void checkPort(const std::string& port) {
  // An empty port starts as "no digits", since the loop would never run to reject it.
  bool digits = !port.empty();
  unsigned long number = 0;
  for (char c : port) {
    digits = digits && c >= '0' && c <= '9';
    // Growth stops once the number passes 65535, so a long run of digits cannot overflow: 99999999
    // stops at 99999, which is still out of range.
    if (digits && number <= 65535) number = number * 10 + static_cast<unsigned long>(c - '0');
  }
  if (!digits) {
    noteSettingValue("SQLServerPort", port, L"not a port");
  } else if (number < 1 || number > 65535) {
    noteSettingValue("SQLServerPort", port, L"not a port (1 to 65535)");
  }
}

std::wstring incompleteSql(const LoadFindings& found) {
  return L"[SQL] incomplete (missing " + found.missingDatabaseKeys + L")";
}

}  // namespace

void checkDatabaseValue(const std::string& key, const std::string& value) {
  if (key == "SQLServerPort") {
    checkPort(value);
  } else if (key == "SQLServerIP" && value.empty()) {
    noteSettingValue(key, value, L"the database on this machine is tried");
  } else if (key == "SQLServerDatabase" && value.empty()) {
    noteSettingValue(key, value, L"no schema is selected");
  }
}

std::wstring whatWasRead(const LoadFindings& found, bool databaseReady) {
  const std::wstring path = stows(kSettingsPath);
  if (!found.fileRead) return L"VEXA: no settings file at " + path + L"\n";
  std::wstring line = L"VEXA: settings from " + path + L", ";
  if (databaseReady) {
    line += L"database " + stows(databaseAddress()) + L", " + stows(connectionModeName());
  } else if (found.sqlSections == 0) {
    line += L"no [SQL] section";
  } else {
    line += incompleteSql(found);
  }
  return line + L"\n";
}

std::wstring disabledCauses(const LoadFindings& found, bool enabledSaidTrue, bool databaseReady) {
  if (!found.fileRead) return L"no settings file at " + stows(kSettingsPath);
  std::wstring why;
  const auto add = [&](const std::wstring& cause) { why += (why.empty() ? L"" : L"; ") + cause; };
  if (!found.enabledSeen) {
    add(L"no Enabled line in [Config]");
  } else if (!enabledSaidTrue) {
    const std::string& value = found.enabledValue;
    add(L"Enabled is not true (" + (value.empty() ? L"empty" : L"Enabled = " + stows(value)) + L")");
  }
  // Causes add up: Enabled = no without a database section gives "Enabled is not true (Enabled =
  // no); no [SQL] section".
  if (!databaseReady) add(found.sqlSections == 0 ? std::wstring(L"no [SQL] section") : incompleteSql(found));
  return why;
}
