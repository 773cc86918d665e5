// A log file rotated by size: lines are appended to PATH until the next would
// take it past the limit; then PATH becomes PATH.1, PATH.1 becomes PATH.2 and
// so on, the oldest beyond the count is deleted, and PATH starts empty. One
// owner writes a log file at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os.h"

class LogFile {
 public:
  // The log at `path` (a Windows path, as os::openFile takes it), opened at
  // the first write. `maxBytes` and `files` as setLimits takes them.
  LogFile(std::string path, uint64_t maxBytes, unsigned files);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // A file is rotated when a write would take it past `maxBytes` (one write
  // longer than that goes to an empty file whole); `files` counts the files
  // kept, PATH among them (at least 1: then PATH is emptied instead).
  void setLimits(uint64_t maxBytes, unsigned files);
  // Appends `lines` (whole lines, each ending in "\n") with one write,
  // rotating first when they would not fit; false when they could not be
  // written, and the next write tries to open the file again.
  bool write(std::string_view lines);
  // Closes the file; the next write opens it again.
  void close();

  const std::string& path() const { return path_; }

 private:
  bool open();
  void rotate();

  std::string path_;
  uint64_t maxBytes_;
  unsigned files_;
  os::AppendFile* file_ = nullptr;
  uint64_t size_ = 0;  // the bytes in the file that is open
};
