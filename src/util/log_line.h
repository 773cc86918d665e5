// The line layout of the plugin's log file: the time in UTC, the level and
// the text, with every control character of the text escaped, so that one
// entry is always one line:
//   2027-01-03T09:30:00Z info    Starting >VEXA< Server
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// How much a line matters, most first.
enum class LogLevel { error, warning, info, debug };

// "error", "warning", "info" or "debug".
const char* logLevelName(LogLevel level);

// `when` as "YYYY-MM-DDTHH:MM:SSZ" in UTC (the proleptic Gregorian calendar,
// no leap seconds; times before 1970 too).
std::string utcTimeText(std::time_t when);

// One line of the log for `text` (without its line end), in UTF-8 and ending
// in "\n"; the level is padded so that the texts line up.
std::string logLine(std::time_t when, LogLevel level, std::wstring_view text);
