#include "util/log_writer.h"

#include <chrono>
#include <utility>

struct LogWriter::Shared {
  Shared(std::unique_ptr<LogFile> f, LostLines l) : file(std::move(f)), lostLines(std::move(l)) {}

  std::mutex mutex;
  std::condition_variable wake;  // lines to write, or the stop
  std::condition_variable done;  // a batch was written
  std::vector<std::string> waiting;
  std::unique_ptr<LogFile> file;
  LostLines lostLines;     // empty: the count goes to the file
  uint64_t added = 0;      // lines ever added
  uint64_t handled = 0;    // of them, written or given up
  uint64_t lost = 0;       // lines not written since the last write that worked
  uint64_t dropped = 0;    // lines not queued because the queue was full
  bool writing = false;    // a batch is being written outside the mutex
  bool newLimits = false;  // setLimits was called: the next batch applies them
  uint64_t maxBytes = 0;
  unsigned files = 0;
  bool stopping = false;
  bool closed = false;  // stop or letGo has run: nothing is written any more
  bool exited = false;  // the thread has left its loop
};

LogWriter::LogWriter(std::unique_ptr<LogFile> file, LostLines lost)
    : path_(file->path()),
      shared_(std::make_shared<Shared>(std::move(file), std::move(lost))),
      thread_(run, shared_) {}

LogWriter::~LogWriter() {
  stop();
}

void LogWriter::add(std::string line) {
  bool first = false;
  {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->closed) return;
    if (shared_->waiting.size() >= kLogQueueLimit) {
      ++shared_->dropped;
      return;
    }
    first = shared_->waiting.empty();
    shared_->waiting.push_back(std::move(line));
    ++shared_->added;
  }
  // The thread takes every line that waits at once: it needs waking only for
  // the first of them, not for each line of a burst.
  if (first) shared_->wake.notify_one();
}

void LogWriter::setLimits(uint64_t maxBytes, unsigned files) {
  const std::lock_guard lock(shared_->mutex);
  shared_->newLimits = true;
  shared_->maxBytes = maxBytes;
  shared_->files = files;
}

void LogWriter::flush() {
  std::unique_lock lock(shared_->mutex);
  const uint64_t target = shared_->added;
  shared_->done.wait(lock, [&] { return shared_->handled >= target || shared_->closed; });
}

// Writes the lines that wait as one batch, the mutex let go meanwhile (the
// batch's file is then touched by this caller only: `writing` keeps others
// off it). Called with the mutex held.
void LogWriter::writeWaiting(Shared& shared, std::unique_lock<std::mutex>& lock) {
  std::vector<std::string> batch;
  batch.swap(shared.waiting);
  std::string bytes;
  const bool handedOn = static_cast<bool>(shared.lostLines);
  const uint64_t droppedNow = shared.dropped;
  if (handedOn) {
    shared.dropped = 0;
  } else if (shared.lost > 0 || shared.dropped > 0) {
    bytes += '(';
    bytes += std::to_string(shared.lost + shared.dropped);
    bytes += " lines of this log could not be written)\n";
  }
  if (shared.newLimits) {
    shared.file->setLimits(shared.maxBytes, shared.files);
    shared.newLimits = false;
  }
  const uint64_t lostBefore = shared.lost;
  const uint64_t droppedBefore = shared.dropped;
  shared.writing = true;
  lock.unlock();
  for (const std::string& line : batch) bytes += line;
  const bool written = shared.file->write(bytes);
  if (handedOn) {
    if (droppedNow > 0) shared.lostLines(LogFileFault::notWritten, droppedNow);
    if (!written) shared.lostLines(shared.file->lastFault(), batch.size());
  }
  lock.lock();
  shared.writing = false;
  if (!handedOn && written) {
    shared.lost -= lostBefore;
    shared.dropped -= droppedBefore;
  } else if (!handedOn) {
    shared.lost += batch.size();
  }
  shared.handled += batch.size();
  shared.done.notify_all();
}

void LogWriter::run(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    // While letGo writes on its own thread (`writing`), this one keeps off.
    const auto mayWrite = [&] { return !shared->waiting.empty() && !shared->writing; };
    shared->wake.wait(lock, [&] { return mayWrite() || shared->stopping || shared->closed; });
    if (shared->closed) break;
    if (mayWrite()) writeWaiting(*shared, lock);
    if (shared->stopping && shared->waiting.empty()) break;
  }
  shared->exited = true;
  shared->done.notify_all();
}

void LogWriter::stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->wake.notify_one();
  thread_.join();
  const std::lock_guard lock(shared_->mutex);
  shared_->closed = true;
  shared_->file->close();
  shared_->done.notify_all();
}

void LogWriter::letGo() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  shared_->done.wait(lock, [&] { return !shared_->writing; });
  if (!shared_->waiting.empty()) writeWaiting(*shared_, lock);
  shared_->closed = true;
  shared_->file->close();
  shared_->wake.notify_all();
  shared_->done.notify_all();
  // The thread cannot end while the loader lock is held, but it can leave this
  // library's code: wait for that (a second at most), then let it go with the
  // shared state, which is its to keep.
  shared_->done.wait_for(lock, std::chrono::seconds(1), [&] { return shared_->exited; });
  lock.unlock();
  thread_.detach();
}
