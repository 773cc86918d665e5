// What one settings load found, and what the console and disabledReason()
// say about it.
#pragma once

#include <string>

// Filled while config.cfg is read; a new load starts from an empty one.
struct LoadFindings {
  bool fileRead = false;             // the settings file could be opened
  bool enabledSeen = false;          // an Enabled line was read
  std::string enabledValue;          // the value of the last one
  unsigned sqlSections = 0;          // [SQL] sections read
  std::wstring missingDatabaseKeys;  // of the last incomplete [SQL] section, ", " between them
};

// Notes a line (frame/setting_notes.h) for a database value that cannot
// work: a port that is not a number from 1 to 65535, an empty host or schema.
// The value is used as it stands.
void checkDatabaseValue(const std::string& key, const std::string& value);

// The line naming what the load read: the settings file and the database with
// its connection mode, or the file it tried, or what [SQL] lacked.
std::wstring whatWasRead(const LoadFindings& found, bool databaseReady);

// Why a load left the plugin disabled, every cause in one line ("; " between
// them), without "\n".
std::wstring disabledCauses(const LoadFindings& found, bool enabledSaidTrue, bool databaseReady);
