#include "util/console.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/host.h"
#include "platform/os.h"
#include "util/log_writer.h"

namespace {

// Set once the state is gone at the library's unload or the process's end;
// a text printed after it reaches the console only.
bool stateGone = false;

struct ConsoleState {
  ConsoleState() = default;
  ConsoleState(const ConsoleState&) = delete;
  ConsoleState& operator=(const ConsoleState&) = delete;
  // Writes what waits and ends the log's thread.
  ~ConsoleState() {
    if (writer) writer->stop();
    stateGone = true;
  }

  std::mutex mutex;
  std::unique_ptr<LogWriter> writer;
  bool debugShown = true;
  uint64_t fileBytes = kDefaultLogFileBytes;
  unsigned files = kDefaultLogFiles;
  std::wstring piece;  // the start of a line not yet ended
  LogLevel pieceLevel = LogLevel::debug;
};

ConsoleState& state() {
#ifdef _WIN32
  // Never destroyed: at the process's end the system has already ended the
  // log's thread wherever it was, perhaps holding the writer's lock.
  static ConsoleState& s = *new ConsoleState;
#else
  static ConsoleState s;
#endif
  return s;
}

LogLevel moreSevere(LogLevel a, LogLevel b) {
  return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

// Adds `text` to the line being printed and logs every line it ends. Called
// with the mutex held.
void addToLine(ConsoleState& s, LogLevel level, const std::wstring& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(L'\n', start);
    s.pieceLevel = s.piece.empty() ? level : moreSevere(s.pieceLevel, level);
    if (end == std::wstring::npos) {
      s.piece.append(text, start, std::wstring::npos);
      return;
    }
    s.piece.append(text, start, end - start);
    if (s.writer) s.writer->add(logLine(os::now(), s.pieceLevel, s.piece));
    s.piece.clear();
    start = end + 1;
  }
}

void endLog(bool wait) {
  if (stateGone) return;
  ConsoleState& s = state();
  std::unique_ptr<LogWriter> writer;
  {
    const std::lock_guard lock(s.mutex);
    if (s.writer && !s.piece.empty()) s.writer->add(logLine(os::now(), s.pieceLevel, s.piece));
    s.piece.clear();
    writer = std::move(s.writer);
  }
  if (!writer) return;
  if (wait) {
    writer->stop();
  } else {
    writer->letGo();
    (void)writer.release();  // its thread may still hold the writer's state
  }
}

}  // namespace

void consolePrint(LogLevel level, const std::wstring& text) {
  if (stateGone) return ConPrint(text);
  ConsoleState& s = state();
  bool shown = true;
  {
    const std::lock_guard lock(s.mutex);
    addToLine(s, level, text);
    shown = level != LogLevel::debug || s.debugShown;
  }
  if (shown) ConPrint(text);
}

void logLineOnly(LogLevel level, const std::wstring& line) {
  if (stateGone) return;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  if (s.writer) s.writer->add(logLine(os::now(), level, line));
}

void startLog(const std::string& path) {
  if (stateGone) return;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  if (!s.writer)
    s.writer = std::make_unique<LogWriter>(std::make_unique<LogFile>(path, s.fileBytes, s.files));
}

void setLogLimits(uint64_t maxBytes, unsigned files) {
  if (stateGone) return;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  s.fileBytes = maxBytes;
  s.files = files;
  if (s.writer) s.writer->setLimits(maxBytes, files);
}

uint64_t logFileBytes() {
  if (stateGone) return kDefaultLogFileBytes;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  return s.fileBytes;
}

unsigned logFilesKept() {
  if (stateGone) return kDefaultLogFiles;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  return s.files;
}

void setConsoleDebug(bool shown) {
  if (stateGone) return;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  s.debugShown = shown;
}

bool consoleDebugShown() {
  if (stateGone) return true;
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  return s.debugShown;
}

std::string logPath() {
  if (stateGone) return {};
  ConsoleState& s = state();
  const std::lock_guard lock(s.mutex);
  return s.writer ? s.writer->path() : std::string();
}

void stopLog() {
  endLog(true);
}

void letGoOfLog() {
  endLog(false);
}
