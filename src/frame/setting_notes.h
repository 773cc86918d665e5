// The console's explanation of a settings load: lines about values that were
// not understood and about what was read, kept while the file is read and
// printed after the load's own lines, so that those keep their order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class INI_Reader;

// Forgets the lines and findings of an earlier load.
void clearSettingNotes();

// Prints a line about the file (it ends with "\n") at once, in its place
// among the load's own lines, and counts it among the load's findings.
void printSettingFinding(const std::wstring& line);

// Keeps one line for the end of the load; `line` ends with "\n".
void noteSetting(std::wstring line);

// Keeps "KEY = VALUE: WHY\n" ("KEY is empty: WHY\n" for an empty value).
void noteSettingValue(std::string_view key, std::string_view value, std::wstring_view why);

// The reader's value of the current true/false key line, get_value_bool(0),
// unchanged. A value the reader does not take as true and that is neither
// "false" nor "0" is kept as "KEY = VALUE: not understood (write true or
// false); INSTEAD\n", INSTEAD saying what the load does without it.
bool readFlagSetting(const INI_Reader& ini, std::wstring_view instead);

// Prints the kept lines in the order they were noted, adds them to the
// load's findings, and forgets them.
void printSettingNotes();

// Every line of the last load about the file, in the console's order, each
// without its "\n": the lines printed with printSettingFinding and the kept
// lines printed since.
const std::vector<std::wstring>& settingFindings();
