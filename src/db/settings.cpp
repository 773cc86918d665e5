/*
 * Holds the database settings as plain globals, puts them back to their load-time values and
 * describes them in words for the operator. The values here and in resetDatabaseSettings have to
 * agree, so a new setting or default belongs in both places.
 */
#include "db/settings.h"

#include "db/secret_mask.h"

std::string SQLServerIP;
std::string SQLServerPort;
std::string SQLServerUser;
std::string SQLServerPass;
std::string SQLServerDatabase;
bool databaseReady = false;
bool SQLKeepConnection = false;
bool SQLWriteBehind = false;
std::size_t SQLWriteQueueLimit = kDefaultWriteQueueLimit;
std::chrono::seconds SQLConnectTimeout = kDefaultConnectTimeout;
std::chrono::seconds SQLReadTimeout = kDefaultReadTimeout;
std::string SQLServerIdentity;
std::string SQLJournal = kDefaultJournal;
std::chrono::milliseconds SQLJournalSyncMs = kDefaultJournalSync;

void resetDatabaseSettings() {
  databaseReady = false;
  SQLServerIP.clear();
  SQLServerPort.clear();
  SQLServerUser.clear();
  SQLServerPass.clear();
  SQLServerDatabase.clear();
  SQLKeepConnection = false;
  SQLWriteBehind = false;
  SQLWriteQueueLimit = kDefaultWriteQueueLimit;
  SQLConnectTimeout = kDefaultConnectTimeout;
  SQLReadTimeout = kDefaultReadTimeout;
  SQLServerIdentity.clear();
  SQLJournal = kDefaultJournal;
  SQLJournalSyncMs = kDefaultJournalSync;
}

std::string databaseAddress() {
  // Each setting is masked on its own, before joining, so a short password is compared with whole
  // words of that setting: user "abc" with password "abc" shows as "***".
  const auto shown = [](const std::string& setting) { return maskPassword(setting, SQLServerPass); };
  return shown(SQLServerUser) + "@" + shown(SQLServerIP) + ":" + shown(SQLServerPort) + "/" +
         shown(SQLServerDatabase);
}

const char* connectionModeName() {
  // Tested first because write-behind wins when both switches are on.
  if (SQLWriteBehind) return "write-behind queue";
  return SQLKeepConnection ? "kept connection" : "one connection per operation";
}
