// Captures what the process writes to its standard error stream (the plugin's
// diagnostics) so that it appears in the transcript as [stderr] lines.
#pragma once

#include <cstdio>
#include <string>

namespace sim {

class StderrCapture {
 public:
  // Redirects file descriptor 2 into a temporary file.
  StderrCapture();
  // Puts the original standard error back.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Moves what was written since the last call into the transcript, one event
  // per line; an unfinished line waits unless `all` is set.
  void drain(bool all = false);
  // The original standard error, for the simulator's own messages.
  std::FILE* original() const { return original_; }

 private:
  std::FILE* capture_ = nullptr;
  std::FILE* original_ = nullptr;
  int savedFd_ = -1;
  long readOffset_ = 0;
  std::string pending_;
};

}  // namespace sim
