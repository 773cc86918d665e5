#include "db/write_worker.h"

#include <cppconn/driver.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

#include "db/applied_store.h"
#include "db/kept_connection.h"
#include "db/secret_mask.h"
#include "db/statement_cache.h"
#include "db/store_operation.h"
#include "db/store_writes.h"
#include "db/write_batches.h"

namespace {

using Clock = std::chrono::steady_clock;

// Client and server error numbers after which the same operation may succeed
// later: no connection could be made (2002, 2003, 2005), too many connections
// (1040), the login was refused (1045, the password may be mended), a lock
// wait timed out or a deadlock was found (1205, 1213), the server is read-only
// for a fail-over (1290).
constexpr int kRetryErrors[] = {1040, 1045, 1205, 1213, 1290, 2002, 2003, 2005};

bool worthRetrying(const sql::SQLException& error) {
  if (isConnectionGone(error)) return true;
  return std::find(std::begin(kRetryErrors), std::end(kRetryErrors), error.getErrorCode()) !=
         std::end(kRetryErrors);
}

// The pauses between two tries while the database is away; shorter while a
// stop waits for the queue.
constexpr std::chrono::milliseconds kFirstRetry{250};
constexpr std::chrono::milliseconds kLongestRetry{4000};
constexpr std::chrono::milliseconds kRetryWhileStopping{250};

// One queued operation: a write, or a read whose continuation comes back.
struct Task {
  std::optional<WriteRecord> write;
  QueuedRead read;
  const char* what = "";
};

// What one try of the first tasks came to: done, to be tried again (the
// database is away), refused for good by the database, or refused for good
// as a claim the database no longer covers (WriteNotCovered).
enum class Outcome { done, retry, refused, notCovered };

// The bytes a write's values take in a statement, near enough.
std::size_t valueBytes(const WriteRecord& record) {
  std::size_t bytes = 0;
  for (const DbParam& value : record.values)
    bytes += std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 8;
  return bytes;
}

}  // namespace

// Everything the thread and the server thread share, guarded by `mutex`. The
// thread holds it too, so that a worker let go at an unload never outlives
// what it uses.
struct WriteWorker::Core {
  Core(ConnectionSettings connectionSettings, std::size_t queueLimit, std::string serverName,
       std::size_t writesPerCommit, std::shared_ptr<WriteJournal> writeJournal)
      : settings(std::move(connectionSettings)),
        limit(queueLimit),
        server(std::move(serverName)),
        batchLimit(writesPerCommit),
        journal(std::move(writeJournal)) {}

  const ConnectionSettings settings;
  const std::size_t limit;
  const std::string server;
  const std::size_t batchLimit;
  const std::shared_ptr<WriteJournal> journal;  // synced by the thread; may be null

  mutable std::mutex mutex;
  std::condition_variable work;  // the thread waits here
  std::condition_variable done;  // the server thread waits here
  std::deque<Task> tasks;        // the first `busy` are in the thread's hands
  std::size_t busy = 0;
  std::size_t alone = 0;  // the next this many writes go one per transaction
  bool idle = false;      // the thread waits for tasks (a new one must wake it)
  bool stopping = false;
  bool abandon = false;   // end now, leaving the queue as it is
  bool finished = false;  // the thread has left its work
  bool tryNow = false;    // the next try comes without its pause
  uint64_t tries = 0;
  std::optional<std::string> away;  // the error that keeps the database away
  Clock::time_point nextTry;
  std::chrono::milliseconds pause = kFirstRetry;
  std::vector<WorkerReport> reports;
  std::size_t commits = 0;
  std::size_t writesCommitted = 0;

  uint64_t applied = 0;     // the database's mark, as last read or written
  std::size_t skipped = 0;  // of the last try: writes found applied already

  // The thread's own, touched by it alone. Autocommit is off on the
  // connection from its start: every try is one transaction, which its
  // COMMIT ends; its statements are prepared once.
  std::unique_ptr<sql::Connection> connection;
  StatementCache statements;  // of `connection`
  DbPlainStatement plain;     // of `connection`: COMMIT and ROLLBACK
  uint64_t appliedSeen = 0;   // the mark of the current connection
  bool marksKept = true;      // false: the database has no table for the mark

  void run();
  // Opens the connection and reads the mark there.
  void connect();
  // After an error: what the try did is rolled back unless the connection
  // is gone (`rollBack` false; the server then drops it), and the
  // connection is given up, so that nothing of it stays with the next try.
  void dropConnection(bool rollBack);
  // Runs `batch`, the first tasks (all writes, or one read), outside the
  // lock: the tasks stay where they are while the server thread adds more
  // behind them, but the queue itself is not touched.
  Outcome tryBatch(const std::vector<Task*>& batch, std::string& error, std::function<void()>& continuation);
  // True when the thread has something to do now.
  bool due() const {
    if (abandon) return true;
    if (tasks.empty()) return stopping;
    return !away || tryNow || Clock::now() >= nextTry;
  }
  // How many of the first tasks the next try takes.
  std::size_t nextBatch() const {
    if (!tasks.front().write) return 1;
    if (alone > 0) return 1;
    std::size_t count = 1;
    std::size_t bytes = valueBytes(*tasks.front().write);
    while (count < tasks.size() && count < batchLimit && tasks[count].write) {
      bytes += valueBytes(*tasks[count].write);
      if (bytes > kBatchBytes) break;
      ++count;
    }
    return count;
  }
};

void WriteWorker::Core::connect() {
  connection = openConnection(settings);
  plain.reset(connection->createStatement());
  plain->execute("SET autocommit = 0");
  // What an earlier connection's last commit left applied, answered or not.
  if (!marksKept) return;
  try {
    appliedSeen = readAppliedSequenceIn(StoreSession(*connection, &statements), server);
  } catch (const sql::SQLException& missing) {
    if (!isMissingAppliedTable(missing.getErrorCode())) throw;
    marksKept = false;
    std::lock_guard lock(mutex);
    reports.push_back({WorkerReport::Kind::noMarks, withoutSecret(missing), 0, {}, {}});
  }
}

void WriteWorker::Core::dropConnection(bool rollBack) {
  if (plain && rollBack) {
    try {
      plain->execute("ROLLBACK");
    } catch (const sql::SQLException&) {
      // The connection is gone; the server drops the open transaction.
    }
  }
  statements.clear();
  plain.reset();
  connection.reset();
}

Outcome WriteWorker::Core::tryBatch(const std::vector<Task*>& batch, std::string& error,
                                    std::function<void()>& continuation) {
  try {
    if (!connection) connect();
    StoreSession session(*connection, &statements);
    if (!batch.front()->write) {
      continuation = batch.front()->read(session);
      // The read's transaction ends, so that the next one reads afresh. The
      // read is done whatever that answers (it is never run twice): a
      // connection that fails here is given up, which ends it as well.
      try {
        plain->execute("COMMIT");
      } catch (const sql::SQLException& failed) {
        dropConnection(!isConnectionGone(failed));
      }
      return Outcome::done;
    }
    // A batch that fails half way leaves nothing behind, so its next try
    // starts from where the first began; the mark goes with it.
    std::size_t alreadyApplied = 0;
    uint64_t last = 0;
    std::vector<const WriteRecord*> writes;
    writes.reserve(batch.size());
    for (const Task* task : batch) {
      const uint64_t sequence = task->write->sequence;
      if (marksKept && sequence != 0 && sequence <= appliedSeen) {
        ++alreadyApplied;
        continue;
      }
      writes.push_back(&*task->write);
      last = std::max(last, sequence);
    }
    for (const WriteGroup& group : groupWrites(writes)) applyGroup(session, writes, group);
    if (marksKept && last > appliedSeen) markAppliedIn(session, server, last);
    commitTransaction(*plain);
    appliedSeen = std::max(appliedSeen, last);
    std::lock_guard lock(mutex);
    applied = appliedSeen;
    skipped = alreadyApplied;
    return Outcome::done;
  } catch (const WriteNotCovered& caught) {
    // The database answered; the connection is made anew all the same, so
    // that nothing of the rolled-back transaction stays with it.
    dropConnection(true);
    error = caught.what();
    return Outcome::notCovered;
  } catch (const sql::SQLException& caught) {
    dropConnection(!isConnectionGone(caught));
    error = withoutSecret(caught);
    return worthRetrying(caught) ? Outcome::retry : Outcome::refused;
  } catch (const std::exception& caught) {
    dropConnection(true);
    error = std::string(batch.front()->what) + ": " + caught.what();
    return Outcome::refused;
  }
}

void WriteWorker::Core::run() {
  sql::Driver* driver = get_driver_instance();
  driver->threadInit();
  std::unique_lock lock(mutex);
  for (;;) {
    // What was appended to the journal becomes durable when its time has come.
    std::optional<std::chrono::milliseconds> syncIn;
    if (journal) {
      lock.unlock();
      syncIn = journal->syncWhenDue();
      lock.lock();
    }
    idle = tasks.empty() && !stopping && !abandon;
    std::optional<Clock::time_point> wakeAt;
    if (away && !tasks.empty() && !tryNow && !abandon) wakeAt = nextTry;
    if (syncIn) wakeAt = std::min(wakeAt.value_or(Clock::time_point::max()), Clock::now() + *syncIn);
    if (wakeAt) {
      work.wait_until(lock, *wakeAt, [&] { return due(); });
      if (!due()) continue;  // the journal's sync is due
    } else {
      work.wait(lock, [&] { return due(); });
    }
    idle = false;
    if (abandon || (tasks.empty() && stopping)) break;
    if (tasks.empty() || (away && !tryNow && Clock::now() < nextTry)) continue;

    tryNow = false;
    busy = nextBatch();
    const std::size_t count = busy;
    const bool isRead = !tasks.front().write;
    std::vector<Task*> batch;
    batch.reserve(count);
    for (std::size_t i = 0; i < count; ++i) batch.push_back(&tasks[i]);
    lock.unlock();
    std::string error;
    std::function<void()> continuation;
    const Outcome outcome = tryBatch(batch, error, continuation);
    lock.lock();
    busy = 0;
    ++tries;

    if (outcome == Outcome::retry) {
      if (!away) reports.push_back({WorkerReport::Kind::databaseAway, error, tasks.size(), {}, {}});
      away = std::move(error);
      nextTry = Clock::now() + (stopping ? kRetryWhileStopping : pause);
      pause = std::min(pause * 2, kLongestRetry);
      done.notify_all();
      continue;
    }
    if (away) {
      reports.push_back({WorkerReport::Kind::databaseBack, {}, tasks.size(), {}, {}});
      away.reset();
      pause = kFirstRetry;
    }
    const bool refused = outcome == Outcome::refused || outcome == Outcome::notCovered;
    if (refused && count > 1) {
      // One of them was refused: each is tried alone, so that only it is lost.
      alone = count;
      done.notify_all();
      continue;
    }
    if (refused && isRead) {
      reports.push_back({WorkerReport::Kind::readFailed, std::move(error), 0, {}, {}});
    } else if (refused) {
      const WorkerReport::Kind kind =
          outcome == Outcome::notCovered ? WorkerReport::Kind::notCovered : WorkerReport::Kind::refused;
      reports.push_back({kind, std::move(error), 0, std::move(*tasks.front().write), {}});
    } else if (isRead) {
      reports.push_back({WorkerReport::Kind::readDone, {}, 0, {}, std::move(continuation)});
    } else {
      ++commits;
      writesCommitted += count - skipped;
      if (skipped > 0) reports.push_back({WorkerReport::Kind::skipped, {}, skipped, {}, {}});
      skipped = 0;
    }
    alone = alone > count ? alone - count : 0;
    tasks.erase(tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(count));
    done.notify_all();
  }
  lock.unlock();
  statements.clear();
  plain.reset();
  connection.reset();
  driver->threadEnd();
  lock.lock();
  finished = true;
  done.notify_all();
}

WriteWorker::WriteWorker(ConnectionSettings settings, std::size_t limit, std::string server,
                         std::size_t batchLimit, std::shared_ptr<WriteJournal> journal)
    : core_(std::make_shared<Core>(std::move(settings), limit, std::move(server),
                                   std::max<std::size_t>(batchLimit, 1), std::move(journal))),
      // The thread shares the core: it stays valid while the thread runs.
      thread_([core = core_] { core->run(); }) {}

WriteWorker::~WriteWorker() {
  stop(std::chrono::milliseconds(0));
}

void WriteWorker::write(WriteRecord record) {
  Core& c = *core_;
  std::unique_lock lock(c.mutex);
  c.done.wait(lock, [&] { return c.tasks.size() < c.limit || c.finished; });
  c.tasks.push_back(Task{std::move(record), {}, ""});
  // Only a waiting thread is woken: a busy one finds the task when its try ends.
  if (c.idle) {
    c.idle = false;
    c.work.notify_one();
  }
}

void WriteWorker::read(QueuedRead read, const char* what) {
  Core& c = *core_;
  std::lock_guard lock(c.mutex);
  c.tasks.push_back(Task{std::nullopt, std::move(read), what});
  if (c.idle) {
    c.idle = false;
    c.work.notify_one();
  }
}

bool WriteWorker::settle() {
  Core& c = *core_;
  std::unique_lock lock(c.mutex);
  const auto empty = [&] { return c.tasks.empty() || c.finished; };
  if (empty()) return c.tasks.empty();
  if (c.away) {
    // One more try now, and its outcome is waited for.
    c.tryNow = true;
    c.work.notify_one();
    const uint64_t tries = c.tries;
    c.done.wait(lock, [&] { return empty() || c.tries != tries; });
  }
  c.done.wait(lock, [&] { return empty() || c.away.has_value(); });
  return c.tasks.empty();
}

std::string WriteWorker::awayError() const {
  std::lock_guard lock(core_->mutex);
  return core_->away.value_or(std::string());
}

std::vector<WorkerReport> WriteWorker::takeReports() {
  std::lock_guard lock(core_->mutex);
  return std::exchange(core_->reports, {});
}

std::size_t WriteWorker::waiting() const {
  std::lock_guard lock(core_->mutex);
  return core_->tasks.size();
}

std::vector<WriteRecord> WriteWorker::pendingWrites() const {
  std::lock_guard lock(core_->mutex);
  std::vector<WriteRecord> pending;
  for (const Task& task : core_->tasks)
    if (task.write) pending.push_back(*task.write);
  return pending;
}

WorkerState WriteWorker::state() const {
  std::lock_guard lock(core_->mutex);
  if (core_->finished) return WorkerState::stopped;
  if (core_->stopping) return WorkerState::stopping;
  return core_->away ? WorkerState::waitingForDatabase : WorkerState::running;
}

std::size_t WriteWorker::commits() const {
  std::lock_guard lock(core_->mutex);
  return core_->commits;
}

uint64_t WriteWorker::appliedSequence() const {
  std::lock_guard lock(core_->mutex);
  return core_->applied;
}

std::size_t WriteWorker::writesCommitted() const {
  std::lock_guard lock(core_->mutex);
  return core_->writesCommitted;
}

std::vector<WriteRecord> WriteWorker::stop(std::chrono::milliseconds time, bool join) {
  Core& c = *core_;
  std::unique_lock lock(c.mutex);
  if (!c.finished) {
    c.stopping = true;
    c.tryNow = true;
    c.work.notify_one();
    c.done.wait_until(lock, Clock::now() + time,
                      [&] { return (c.tasks.empty() && c.busy == 0) || c.finished; });
    // A try under way ends first; then the thread ends.
    c.abandon = true;
    c.work.notify_one();
  }
  if (thread_.joinable()) {
    if (join) {
      lock.unlock();
      thread_.join();
      lock.lock();
    } else {
      c.done.wait_for(lock, std::chrono::seconds(1), [&] { return c.finished; });
      thread_.detach();
    }
  }
  std::vector<WriteRecord> left;
  if (c.busy == 0) {
    for (Task& task : c.tasks)
      if (task.write) left.push_back(std::move(*task.write));
    c.tasks.clear();
  }
  return left;
}
