#include "frame/settings.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/guards.h"
#include "common/ledger.h"
#include "common/player.h"
#include "db/account_store.h"
#include "db/applied_store.h"
#include "db/connection.h"
#include "db/progress_store.h"
#include "db/schema_version.h"
#include "db/server_identity.h"
#include "db/settings.h"
#include "db/store_memory.h"
#include "db/system_store.h"
#include "db/write_behind.h"
#include "frame/plugin.h"
#include "frame/setting_names.h"
#include "frame/setting_notes.h"
#include "frame/settings_findings.h"
#include "gamedata/universe.h"
#include "npc/npc_config.h"
#include "platform/game.h"
#include "progression/bounty_payout.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {
std::wstring whyDisabled;  // filled by the settings load
}  // namespace

const std::wstring& disabledReason() {
  return whyDisabled;
}

void resetSettings() {
  databaseReady = false;
  BaseOwnerAnyCase = false;
  whyDisabled.clear();
}

namespace {

// The five keys of [SQL] and the setting each one fills.
struct DatabaseKey {
  const char* key;
  std::string* setting;
};
const DatabaseKey kDatabaseKeys[] = {
    {"SQLServerIP", &SQLServerIP},
    {"SQLServerPort", &SQLServerPort},
    {"SQLServerUser", &SQLServerUser},
    {"SQLServerPass", &SQLServerPass},
    {"SQLServerDatabase", &SQLServerDatabase},
};
constexpr unsigned kAllDatabaseKeys = (1u << std::size(kDatabaseKeys)) - 1;

LoadFindings findings;  // of the load under way

// [Config]: a later Enabled or BaseOwnerAnyCase line overrides an earlier one.
void readConfigSection(INI_Reader& ini) {
  while (ini.read_value()) {
    if (!isKnownKey(ini, kConfigKeys)) noteUnknownKey(ini.get_header_ptr(), ini.get_name_ptr(), kConfigKeys);
    if (ini.is_value("BaseOwnerAnyCase"))
      BaseOwnerAnyCase = readFlagSetting(ini, L"base owners are matched in their exact letter case");
    if (!ini.is_value("Enabled")) continue;
    pluginEnabled = readFlagSetting(ini, L"the plugin stays disabled");
    findings.enabledSeen = true;
    findings.enabledValue = ini.get_value_string(0);
  }
}

// In write-behind mode, loads the progress of every character in game (a
// reload forgot it) with one read, so that none of them waits for the
// database later.
void loadOnlineCharacters() {
  if (!writeBehindActive()) return;
  std::vector<std::string> charfiles;
  for (uint client = 1; client <= MAX_CLIENT_ID; ++client)
    if (isPlayerInGame(client, false)) {
      std::string charfile = activeCharacterFile(client);
      if (!charfile.empty()) charfiles.push_back(std::move(charfile));
    }
  loadCharactersProgress(charfiles);
}

// Tests the database just configured and, when it answers, says when its
// schema is not the version this build needs, renumbers the character table
// and registers the systems. A database error on the way is
// noted with the address it tried.
void prepareDatabase() {
  databaseReady = true;
  const unsigned errorsBefore = reportedSqlErrors();
  // One log-in for all of it, also with one connection per operation.
  const SharedConnectionScope oneConnection;
  // What the journal holds is queued before anything reads the database.
  if (writeBehindActive() && !SQLJournal.empty()) openWriteJournal(SQLJournal, SQLJournalSyncMs);
  consoleInfo(std::wstring(L"SQL CONFIG LOADED! - Testing Connection - "));
  if (testDbConnection()) {
    // A journal that write-behind mode left (the mode was switched after a
    // crash or an outage) is stored before anything reads.
    if (!writeBehindActive() && !SQLJournal.empty()) storeWriteJournalNow(SQLJournal);
    const std::wstring versionLine = schemaVersionLine(readSchemaVersion());
    if (!versionLine.empty()) printSettingFinding(versionLine);
    rebuildCharacterIndex();
    registerSystems();
    // New queued writes are numbered above what the database holds applied.
    if (writeBehindActive())
      if (const StoreRead<uint64_t> applied = readAppliedSequence(serverIdentity()))
        noteAppliedSequence(*applied);
    preloadStoreCaches();
    loadOnlineCharacters();
    // Claims left by a crash; while the database is away at start-up, they
    // are paid when it answers (the refusal table's database-back handler).
    payOpenBountyClaims();
  }
  if (reportedSqlErrors() != errorsBefore)
    noteSetting(L"VEXA: database error at start-up, tried " + stows(databaseAddress()) + L"\n");
}

// The keys of kDatabaseKeys not marked in `seen`, separated by ", ".
std::wstring missingKeys(unsigned seen) {
  std::wstring names;
  for (std::size_t i = 0; i < std::size(kDatabaseKeys); ++i) {
    if (seen & (1u << i)) continue;
    if (!names.empty()) names += L", ";
    names += stows(kDatabaseKeys[i].key);
  }
  return names;
}

// The number a setting's value of one to nine digits (and nothing else)
// names; 0 for any other value.
long digitsValue(const std::string& value) {
  const bool digits =
      !value.empty() && value.size() <= 9 && value.find_first_not_of("0123456789") == std::string::npos;
  return digits ? std::stol(value) : 0;
}

// SQLWriteQueueLimit: a count of 1 or more, digits only; anything else is
// noted and the default stays.
void readWriteQueueLimit(const std::string& value) {
  const std::size_t limit = static_cast<std::size_t>(digitsValue(value));
  if (limit == 0) {
    noteSettingValue("SQLWriteQueueLimit", value,
                     formatText(L"not a count of operations (1 or more); {}", kDefaultWriteQueueLimit));
    return;
  }
  SQLWriteQueueLimit = limit;
}

// SQLConnectTimeout, SQLReadTimeout: whole seconds from 1 to kLongestTimeLimit,
// digits only; anything else is noted and the limit is the default, as the
// note says.
void readTimeLimit(const char* key, const std::string& value, std::chrono::seconds& limit,
                   std::chrono::seconds fallback) {
  const std::chrono::seconds read{digitsValue(value)};
  if (read.count() == 0 || read > kLongestTimeLimit) {
    noteSettingValue(
        key, value,
        formatText(L"not a number of seconds (1 to {}); {}", kLongestTimeLimit.count(), fallback.count()));
    limit = fallback;
    return;
  }
  limit = read;
}

// SQLJournalSyncMs: whole milliseconds from 1 to a minute, digits only;
// anything else is noted and the default is used.
void readJournalSync(const std::string& value) {
  const long read = digitsValue(value);
  if (read < 1 || read > 60000) {
    noteSettingValue(
        "SQLJournalSyncMs", value,
        formatText(L"not a number of milliseconds (1 to 60000); {}", kDefaultJournalSync.count()));
    SQLJournalSyncMs = kDefaultJournalSync;
    return;
  }
  SQLJournalSyncMs = std::chrono::milliseconds(read);
}

// [SQL]: every database key line counts (a repeated key again, the last value
// wins); a section that names all five keys is tested on its own.
void readSqlSection(INI_Reader& ini, unsigned& count) {
  unsigned seen = 0;
  ++findings.sqlSections;
  while (ini.read_value()) {
    if (isKnownKey(ini, kSqlKeys)) {
      noteCutAtComma(ini);
    } else {
      noteUnknownKey(ini.get_header_ptr(), ini.get_name_ptr(), kSqlKeys);
    }
    // Opt-in, not one of the five database keys: not counted.
    if (ini.is_value("SQLKeepConnection"))
      SQLKeepConnection = readFlagSetting(ini, L"one connection per operation");
    if (ini.is_value("SQLWriteBehind")) SQLWriteBehind = readFlagSetting(ini, L"no write-behind queue");
    if (ini.is_value("SQLWriteQueueLimit")) readWriteQueueLimit(ini.get_value_string(0));
    if (ini.is_value("SQLServerIdentity")) SQLServerIdentity = ini.get_value_string(0);
    if (ini.is_value("SQLJournal")) SQLJournal = ini.get_value_string(0);
    if (ini.is_value("SQLJournalSyncMs")) readJournalSync(ini.get_value_string(0));
    if (ini.is_value("SQLConnectTimeout"))
      readTimeLimit("SQLConnectTimeout", ini.get_value_string(0), SQLConnectTimeout, kDefaultConnectTimeout);
    if (ini.is_value("SQLReadTimeout"))
      readTimeLimit("SQLReadTimeout", ini.get_value_string(0), SQLReadTimeout, kDefaultReadTimeout);
    for (std::size_t i = 0; i < std::size(kDatabaseKeys); ++i) {
      if (!ini.is_value(kDatabaseKeys[i].key)) continue;
      *kDatabaseKeys[i].setting = ini.get_value_string(0);
      checkDatabaseValue(kDatabaseKeys[i].key, *kDatabaseKeys[i].setting);
      seen |= 1u << i;
      ++count;
    }
  }
  if (seen == kAllDatabaseKeys) {
    prepareDatabase();
  } else {
    consoleError(std::wstring(L"ERROR: SQL CONFIG MISSING!\n"));
    findings.missingDatabaseKeys = missingKeys(seen);
  }
}

// [Guards]: each key sets one guard and is not counted; a line the guards do
// not take is reported and the guard keeps its default.
void readGuardsSection(INI_Reader& ini) {
  while (ini.read_value()) {
    const std::string key = ini.get_name_ptr();
    const std::string value = ini.get_value_string(0);
    const GuardLine result = setGuard(key, value);
    if (result != GuardLine::Set) printSettingFinding(guardLineMessage(result, key, value));
  }
}

// [Audit]: Ledger switches the ledger on or off and is not counted; a value
// not understood keeps the ledger off, as does any other key.
void readAuditSection(INI_Reader& ini) {
  while (ini.read_value()) {
    const std::string key = ini.get_name_ptr();
    const std::string value = ini.get_value_string(0);
    if (ToLower(key) != "ledger") {
      static const char* const kAuditKeys[] = {"Ledger"};
      printSettingFinding(
          formatText(L"AUDIT: unknown key {} ignored{}\n", stows(key), didYouMean(key, kAuditKeys)));
      continue;
    }
    const std::optional<bool> flag = readSettingFlag(value);
    ledgerEnabled = flag.value_or(false);
    if (!flag)
      printSettingFinding(formatText(L"AUDIT: Ledger = {} is not understood, using false\n", stows(value)));
  }
}

// [Log]: ConsoleDebug shows or hides the lines that only trace events;
// LogFileMiB (1 to 1024) and LogFiles (1 to 100) are the log's rotation. A
// value not understood is noted and the default used.
void readLogSection(INI_Reader& ini) {
  uint64_t fileBytes = kDefaultLogFileBytes;
  unsigned files = kDefaultLogFiles;
  while (ini.read_value()) {
    if (!isKnownKey(ini, kLogKeys)) noteUnknownKey(ini.get_header_ptr(), ini.get_name_ptr(), kLogKeys);
    if (ini.is_value("ConsoleDebug"))
      setConsoleDebug(readFlagSetting(ini, L"the lines that trace events stay off the console"));
    const std::string value = ini.get_value_string(0);
    if (ini.is_value("LogFileMiB")) {
      const long mib = digitsValue(value);
      if (mib < 1 || mib > 1024)
        noteSettingValue("LogFileMiB", value,
                         formatText(L"not a size in MiB (1 to 1024); {}", kDefaultLogFileBytes >> 20));
      else
        fileBytes = static_cast<uint64_t>(mib) << 20;
    }
    if (ini.is_value("LogFiles")) {
      const long count = digitsValue(value);
      if (count < 1 || count > 100)
        noteSettingValue("LogFiles", value,
                         formatText(L"not a count of files (1 to 100); {}", kDefaultLogFiles));
      else
        files = static_cast<unsigned>(count);
    }
  }
  setLogLimits(fileBytes, files);
}

// Everything a load fills, as before the first load: a rehash gives exactly
// what the files say now. Live ships and missions are not settings and stay.
void forgetLoadedSettings() {
  // What is queued is written with the settings it was made under.
  stopWriteBehind();
  forgetStoreCaches();
  pluginEnabled = false;
  databaseReady = false;
  BaseOwnerAnyCase = false;
  for (const DatabaseKey& key : kDatabaseKeys) key.setting->clear();
  SQLKeepConnection = false;
  SQLWriteBehind = false;
  SQLWriteQueueLimit = kDefaultWriteQueueLimit;
  SQLConnectTimeout = kDefaultConnectTimeout;
  SQLReadTimeout = kDefaultReadTimeout;
  SQLServerIdentity.clear();
  SQLJournal = kDefaultJournal;
  SQLJournalSyncMs = kDefaultJournalSync;
  resetGuards();
  resetLedger();
  setConsoleDebug(true);
  setLogLimits(kDefaultLogFileBytes, kDefaultLogFiles);
  closeKeptConnection();
  clearNpcConfig();
}

}  // namespace

void loadSettings() {
  pluginReturnCode = DEFAULT_RETURNCODE;
  unsigned count = 0;
  forgetLoadedSettings();
  findings = LoadFindings{};
  whyDisabled.clear();
  clearSettingNotes();
  INI_Reader ini;
  if (ini.open(kSettingsPath)) {
    findings.fileRead = true;
    while (ini.read_header()) {
      if (ini.is_header("Config")) {
        readConfigSection(ini);
      } else if (ini.is_header("SQL")) {
        readSqlSection(ini, count);
      } else if (ini.is_header("Guards")) {
        readGuardsSection(ini);
      } else if (ini.is_header("Audit")) {
        readAuditSection(ini);
      } else if (ini.is_header("Log")) {
        readLogSection(ini);
      } else {
        noteUnknownSection(ini.get_header_ptr());
      }
    }
    ini.close();
  }
  consoleInfo(formatText(L"CONFIG LOADED: {} ENTRYS\n", count));
  const bool enabledSaidTrue = pluginEnabled;
  if (pluginEnabled && databaseReady) {
    loadNpcConfig();
    addStateGraphNames();
  } else {
    consoleWarning(std::wstring(L"PLUGIN DISABLED!\n"));
    pluginEnabled = false;
    whyDisabled = disabledCauses(findings, enabledSaidTrue, databaseReady);
  }
  consoleInfo(whatWasRead(findings, databaseReady));
  printSettingNotes();
  if (!whyDisabled.empty()) printSettingFinding(L"VEXA: disabled: " + whyDisabled + L"\n");
}
