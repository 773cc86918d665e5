/*
 * Holds the names the settings load accepts and words the notes for those it does not. The load
 * asks isKnownKey about a key line; on a miss noteUnknownKey builds one line, with a hint from
 * didYouMean, and hands it to noteSetting, which keeps it for later.
 */
#include "frame/setting_names.h"

#include <string>

#include "frame/setting_notes.h"
#include "platform/game.h"
#include "platform/host.h"
#include "util/nearest_name.h"

namespace {

const char* const kSections[] = {"Config", "SQL", "Guards", "Audit", "Log"};
const char* const kConfig[] = {"Enabled", "BaseOwnerAnyCase"};
const char* const kLog[] = {"ConsoleDebug", "LogFileMiB", "LogFiles"};
// The load compares each key by itself as well, so a key it reads but this list lacks would take
// effect and still be noted as unknown.
const char* const kSql[] = {
    "SQLServerIP",       "SQLServerPort",     "SQLServerUser",      "SQLServerPass",     "SQLServerDatabase",
    "SQLKeepConnection", "SQLWriteBehind",    "SQLWriteQueueLimit", "SQLServerIdentity", "SQLJournal",
    "SQLJournalSyncMs",  "SQLConnectTimeout", "SQLReadTimeout",
};

}  // namespace

const std::span<const char* const> kSettingSections{kSections};
const std::span<const char* const> kConfigKeys{kConfig};
const std::span<const char* const> kSqlKeys{kSql};
const std::span<const char* const> kLogKeys{kLog};

bool isKnownKey(const INI_Reader& ini, std::span<const char* const> known) {
  for (const char* key : known)
    if (ini.is_value(key)) return true;
  return false;
}

std::wstring didYouMean(std::string_view name, std::span<const char* const> known, bool section) {
  const std::string nearest = nearestName(name, known);
  // An empty result lets callers append it untested.
  if (nearest.empty()) return {};
  const std::wstring shown = section ? L"[" + stows(nearest) + L"]" : stows(nearest);
  return L" (did you mean " + shown + L"?)";
}

void noteUnknownKey(std::string_view section, std::string_view key, std::span<const char* const> known) {
  noteSetting(L"VEXA: unknown key " + stows(std::string(key)) + L" in [" + stows(std::string(section)) +
              L"] ignored" + didYouMean(key, known) + L"\n");
}

void noteUnknownSection(std::string_view name) {
  noteSetting(L"VEXA: unknown section [" + stows(std::string(name)) + L"] ignored" +
              didYouMean(name, kSettingSections, true) + L"\n");
}

void noteCutAtComma(const INI_Reader& ini) {
  // A value of a,b counts two parameters and is noted; the note names only the key, so a password
  // stays off the console.
  if (ini.get_num_parameters() <= 1) return;
  noteSetting(stows(ini.get_name_ptr()) + L" holds a comma: only the part before it is used\n");
}
