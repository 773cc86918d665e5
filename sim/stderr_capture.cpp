/*
 * Redirects the process's standard error into a temporary file and turns its text into "stderr"
 * transcript lines. The constructor keeps the old descriptor behind original_; drain reads on from
 * readOffset_ and holds an unfinished line in pending_. The destructor drains everything, then
 * restores the descriptor.
 */
#include "stderr_capture.h"

#include <unistd.h>

#include <iostream>

#include "text.h"
#include "transcript.h"

namespace sim {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  savedFd_ = dup(STDERR_FILENO);
  capture_ = std::tmpfile();
  if (savedFd_ < 0 || !capture_) {
    original_ = stderr;
    return;
  }
  original_ = fdopen(savedFd_, "w");
  setvbuf(original_, nullptr, _IOLBF, 0);
  dup2(fileno(capture_), STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
  drain(true);
  if (savedFd_ >= 0 && capture_) {
    std::fflush(stderr);
    dup2(savedFd_, STDERR_FILENO);
    std::fclose(original_);
    std::fclose(capture_);
  }
}

void StderrCapture::drain(bool all) {
  if (!capture_) return;
  std::cerr.flush();
  std::fflush(stderr);
  char buffer[4096];
  for (;;) {
    // pread leaves the file offset alone. Writers to the redirected descriptor share that offset,
    // so a plain read would move where they write next.
    const ssize_t n = pread(fileno(capture_), buffer, sizeof buffer, readOffset_);
    if (n <= 0) break;
    readOffset_ += n;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  std::size_t start = 0;
  for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = pending_.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    transcript().add("stderr", utf8From1252(line));
  }
  pending_.erase(0, start);
  if (all && !pending_.empty()) {
    transcript().add("stderr", utf8From1252(pending_));
    pending_.clear();
  }
}

}  // namespace sim
