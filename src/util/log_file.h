// A log file rotated by size: lines are appended to PATH until the next would
// take it past the limit; then PATH becomes PATH.1, PATH.1 becomes PATH.2 and
// so on, the oldest beyond the count is deleted, and PATH starts empty. Or a
// log that is never rotated and is open only while a write lasts. One owner
// writes a log file at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os.h"

// Why the last write of a LogFile failed.
enum class LogFileFault { none, notOpened, notWritten };

class LogFile {
 public:
  // The log at `path` (a Windows path, as os::openFile takes it), opened at
  // the first write. `maxBytes` and `files` as setLimits takes them.
  LogFile(std::string path, uint64_t maxBytes, unsigned files);
  // The log at `path`, never rotated, opened for each write and closed after
  // it (so that others may read, move or delete it between writes); the
  // folder `folder` is made before each opening when it is missing.
  LogFile(std::string path, std::string folder);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // A file is rotated when a write would take it past `maxBytes` (one write
  // longer than that goes to an empty file whole); `files` counts the files
  // kept, PATH among them (at least 1: then PATH is emptied instead). A log
  // that is never rotated ignores them.
  void setLimits(uint64_t maxBytes, unsigned files);
  // Appends `lines` (whole lines, each ending in "\n") with one write,
  // rotating first when they would not fit; false when they could not be
  // written, and the next write tries to open the file again.
  bool write(std::string_view lines);
  // Why the last write failed; none after one that worked.
  LogFileFault lastFault() const { return fault_; }
  // Closes the file; the next write opens it again.
  void close();

  const std::string& path() const { return path_; }

 private:
  bool open();
  void rotate();

  std::string path_;
  std::string folder_;  // made before each opening; empty: none
  bool rotated_ = true;
  bool keptOpen_ = true;
  uint64_t maxBytes_ = 0;
  unsigned files_ = 1;
  LogFileFault fault_ = LogFileFault::none;
  os::AppendFile* file_ = nullptr;
  uint64_t size_ = 0;  // the bytes in the file that is open
};
