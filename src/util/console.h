// The plugin's console lines and its log file. Every text goes to the host's
// console as it is, except that a text that only traces events (debug) stays
// off the console while ConsoleDebug is off; and every finished line goes to
// the log file, once a log runs, with the time in UTC and its level (a line
// printed in pieces takes the most severe level of its pieces). The log is
// written by a thread of its own, never by the caller.
#pragma once

#include <cstdint>
#include <string>

#include "util/log_line.h"

// The log's limits until a setting says otherwise: 10 MiB in each of 5 files.
inline constexpr uint64_t kDefaultLogFileBytes = 10ull << 20;
inline constexpr unsigned kDefaultLogFiles = 5;

// Prints `text` (any part of a line, or lines) at `level`.
void consolePrint(LogLevel level, const std::wstring& text);
inline void consoleError(const std::wstring& text) {
  consolePrint(LogLevel::error, text);
}
inline void consoleWarning(const std::wstring& text) {
  consolePrint(LogLevel::warning, text);
}
inline void consoleInfo(const std::wstring& text) {
  consolePrint(LogLevel::info, text);
}
inline void consoleDebug(const std::wstring& text) {
  consolePrint(LogLevel::debug, text);
}

// Writes one line (without its line end) to the log only.
void logLineOnly(LogLevel level, const std::wstring& line);

// Starts the log at `path` (a Windows path) with the limits in force, unless
// one runs already.
void startLog(const std::string& path);
// The log's limits from now on (LogFile::setLimits).
void setLogLimits(uint64_t maxBytes, unsigned files);
// The limits in force (the defaults until set).
uint64_t logFileBytes();
unsigned logFilesKept();
// Whether debug texts reach the console (true until set otherwise).
void setConsoleDebug(bool shown);
bool consoleDebugShown();
// The running log's path; empty while none runs.
std::string logPath();
// Writes what waits and ends the log; a piece of a line not yet ended is
// written as a line of its own.
void stopLog();
// As stopLog, for a library unloaded under the system's loader lock, where no
// thread can be waited for to end (LogWriter::letGo).
void letGoOfLog();
