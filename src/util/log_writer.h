// The thread that writes a log file, so that whoever logs a line never waits
// for the disk. Lines are written in the order they were added; a line that
// cannot be written is counted, and the count is written once the file takes
// lines again, or it is handed to the writer's owner. At most kLogQueueLimit
// lines wait; more are counted as dropped.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "util/log_file.h"

inline constexpr std::size_t kLogQueueLimit = 100'000;

// Told, on the writer's thread, of `lines` lines that could not be written
// and why (LogFile::lastFault; notWritten for the lines dropped).
using LostLines = std::function<void(LogFileFault fault, std::size_t lines)>;

class LogWriter {
 public:
  // Starts the thread that writes to `file`. With `lost`, the lines that could
  // not be written are handed to it, and the file gets no count of them.
  explicit LogWriter(std::unique_ptr<LogFile> file, LostLines lost = {});
  // Writes what waits and ends the thread (as stop).
  ~LogWriter();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Queues one line (ending in "\n"); any thread may call it.
  void add(std::string line);
  // The file's limits from the next batch on (LogFile::setLimits); never
  // waits for a batch being written.
  void setLimits(uint64_t maxBytes, unsigned files);
  // Returns once every line added before the call is written or given up.
  void flush();
  // Writes every line that waits, ends the thread and closes the file; the
  // lines added afterwards are dropped.
  void stop();
  // For a library unloaded while the system holds the loader lock, when no
  // thread can end: writes every line that waits on the caller's thread,
  // closes the file, and lets the thread go once it has left its work.
  void letGo();

  const std::string& path() const { return path_; }

 private:
  struct Shared;
  static void run(std::shared_ptr<Shared> shared);
  static void writeWaiting(Shared& shared, std::unique_lock<std::mutex>& lock);

  std::string path_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};
