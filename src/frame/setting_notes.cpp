/*
 * Keeps a settings load's messages in two lists: lines waiting to be printed, and findings, the
 * record of lines already printed. noteSetting fills the first, printSettingNotes empties it into
 * the console and the second, and printSettingFinding goes straight to both of the latter. A load
 * must call clearSettingNotes first, or the previous load's findings stay.
 */
#include "frame/setting_notes.h"

#include <utility>
#include <vector>

#include "platform/game.h"
#include "platform/host.h"
#include "util/console.h"

namespace {

std::vector<std::wstring>& notes() {
  static std::vector<std::wstring> lines;
  return lines;
}

std::vector<std::wstring>& findings() {
  static std::vector<std::wstring> lines;
  return lines;
}

void addFinding(const std::wstring& line) {
  findings().push_back(line.ends_with(L'\n') ? line.substr(0, line.size() - 1) : line);
}

// The texts that say false on purpose; get_value_bool gives false for them
// and for every other text that is not true.
bool meansFalse(const std::string& value) {
  return value == "0" || ToLower(value) == "false";
}

}  // namespace

void clearSettingNotes() {
  notes().clear();
  findings().clear();
}

void printSettingFinding(const std::wstring& line) {
  consoleWarning(line);
  addFinding(line);
}

void noteSetting(std::wstring line) {
  notes().push_back(std::move(line));
}

void noteSettingValue(std::string_view key, std::string_view value, std::wstring_view why) {
  std::wstring line = stows(std::string(key));
  line += value.empty() ? L" is empty" : L" = " + stows(std::string(value));
  line.append(L": ").append(why).append(L"\n");
  noteSetting(std::move(line));
}

bool readFlagSetting(const INI_Reader& ini, std::wstring_view instead) {
  const bool value = ini.get_value_bool(0);
  const std::string text = ini.get_value_string(0);
  // FALSE passes silently; an empty value is noted, as it is neither 0 nor false.
  if (!value && !meansFalse(text)) {
    std::wstring why = L"not understood (write true or false); ";
    noteSettingValue(ini.get_name_ptr(), text, why.append(instead));
  }
  return value;
}

void printSettingNotes() {
  std::vector<std::wstring> lines = std::move(notes());
  // A moved-from vector has no promised content, so it is emptied explicitly.
  notes().clear();
  for (const std::wstring& line : lines) {
    consoleWarning(line);
    addFinding(line);
  }
}

// The reference is to the live list, which the next clearSettingNotes empties.
const std::vector<std::wstring>& settingFindings() {
  return findings();
}
