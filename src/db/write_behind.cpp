#include "db/write_behind.h"

#include <cppconn/driver.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/kept_connection.h"
#include "db/secret_mask.h"
#include "db/settings.h"
#include "db/store_caches.h"
#include "db/store_operation.h"
#include "platform/host.h"

std::chrono::milliseconds writeBehindStopTime{10000};

namespace {

using Clock = std::chrono::steady_clock;

// Client and server error numbers after which the same operation may succeed
// later: no connection could be made (2002, 2003, 2005), too many connections
// (1040), the login was refused (1045, the password may be mended), a lock
// wait timed out or a deadlock was found (1205, 1213), the server is read-only
// for a fail-over (1290).
constexpr int kRetryErrors[] = {1040, 1045, 1205, 1213, 1290, 2002, 2003, 2005};

// True when the worker keeps an operation that met `error` and tries it again.
bool worthRetrying(const sql::SQLException& error) {
  if (isConnectionGone(error)) return true;
  for (int code : kRetryErrors)
    if (error.getErrorCode() == code) return true;
  return false;
}

// The pauses between two tries of the same operation while the database is
// away; shorter while a stop waits for the queue.
constexpr std::chrono::milliseconds kFirstRetry{250};
constexpr std::chrono::milliseconds kLongestRetry{4000};
constexpr std::chrono::milliseconds kRetryWhileStopping{250};

// How often an idle worker looks at the queue.
constexpr std::chrono::milliseconds kLookAgain{1};

// One queued operation: a write, or a read whose continuation comes back.
struct Task {
  std::function<void(StoreSession&)> write;
  std::function<std::function<void()>(StoreSession&)> read;
  const char* what = "";
};

// A database error as the worker keeps it, to be rethrown on the server thread.
struct KeptError {
  std::string message;
  std::string sqlState;
  int code = 0;
  sql::SQLException exception() const { return sql::SQLException(message, sqlState, code); }
};

// What happened to one try of a task.
enum class Outcome { done, retry, failed };

// Set when the queue is gone at the process's end; a library unload after it
// finds nothing to stop.
bool queueGone = false;

// The queue, its worker thread and what the worker hands back to the server
// thread. Every member is guarded by `mutex` except `thread`, which only the
// server thread touches.
struct Queue {
  std::mutex mutex;
  std::condition_variable work;  // the worker waits here for tasks and pokes
  std::condition_variable done;  // the server thread waits here for progress
  std::deque<Task> tasks;        // the first one is in the worker's hands while `busy`
  std::thread thread;
  bool running = false;           // a worker thread exists
  bool stopping = false;          // the worker ends once the queue is empty
  bool abandon = false;           // the worker ends now, leaving the queue as it is
  bool busy = false;              // the worker is trying the first task
  bool finished = false;          // the worker has left its loop
  bool tryNow = false;            // the next try comes without a pause
  uint64_t tries = 0;             // tries finished so far
  std::optional<KeptError> away;  // the error that keeps the database away
  Clock::time_point nextTry;
  std::chrono::milliseconds pause = kFirstRetry;
  bool fullSaid = false;                       // the console was told that the queue is full
  std::vector<std::function<void()>> results;  // for the server thread

  Queue() = default;
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;
  // At the process's end a worker that was never stopped ends where it is.
  ~Queue() {
    {
      std::lock_guard lock(mutex);
      abandon = true;
    }
    work.notify_all();
    if (thread.joinable()) thread.join();
    queueGone = true;
  }
};

Queue& queue() {
#ifdef _WIN32
  // Never destroyed: at the process's end the system has already ended the
  // worker wherever it was, perhaps inside the queue's locks, which must then
  // not be touched again.
  static Queue& q = *new Queue;
#else
  static Queue q;
#endif
  return q;
}

// A console line for the server thread; `line` ends with "\n".
void postLine(Queue& q, std::wstring line) {
  q.results.push_back([line = std::move(line)] { ConPrint(line); });
}

// One try of `task` on the worker's connection, made when there is none.
Outcome tryTask(Task& task, std::unique_ptr<sql::Connection>& connection, std::optional<KeptError>& error,
                std::function<void()>& continuation) {
  try {
    if (!connection) connection = openOwnConnection();
    if (task.write) {
      // A write that fails half way leaves nothing behind, so its next try
      // starts from where the first began.
      runInTransaction(*connection, [&](sql::Connection& c) {
        StoreSession session(c);
        task.write(session);
      });
    } else {
      StoreSession session(*connection);
      continuation = task.read(session);
    }
    return Outcome::done;
  } catch (const sql::SQLException& caught) {
    connection.reset();
    error = KeptError{withoutSecret(caught), caught.getSQLState(), caught.getErrorCode()};
    return worthRetrying(caught) ? Outcome::retry : Outcome::failed;
  } catch (const std::exception& caught) {
    connection.reset();
    error = KeptError{std::string(task.what) + ": " + caught.what(), "HY000", 0};
    return Outcome::failed;
  }
}

void runWorker(Queue& q) {
  sql::Driver* driver = get_driver_instance();
  driver->threadInit();
  std::unique_ptr<sql::Connection> connection;
  std::unique_lock lock(q.mutex);
  for (;;) {
    if (q.abandon) break;
    if (q.tasks.empty()) {
      if (q.stopping) break;
      // The server thread does not wake the worker for each write (a wake-up
      // may take the server thread's processor for a while): it looks again
      // after a moment.
      q.work.wait_for(lock, kLookAgain);
      continue;
    }
    if (q.away && !q.tryNow && Clock::now() < q.nextTry) {
      q.work.wait_until(lock, q.nextTry);
      continue;
    }
    q.tryNow = false;
    q.busy = true;
    Task& task = q.tasks.front();
    lock.unlock();
    std::optional<KeptError> error;
    std::function<void()> continuation;
    const Outcome outcome = tryTask(task, connection, error, continuation);
    lock.lock();
    q.busy = false;
    ++q.tries;
    if (outcome == Outcome::retry) {
      if (!q.away)
        postLine(q, L"VEXA: the database does not answer (" + stows(error->message) + L"); " +
                        std::to_wstring(q.tasks.size()) +
                        L" operations wait in the write queue and are tried again until it answers\n");
      q.away = std::move(error);
      q.nextTry = Clock::now() + (q.stopping ? kRetryWhileStopping : q.pause);
      q.pause = std::min(q.pause * 2, kLongestRetry);
    } else {
      if (q.away) {
        postLine(q, L"VEXA: the database answers again; the write queue goes on (" +
                        std::to_wstring(q.tasks.size()) + L" operations)\n");
        q.away.reset();
        q.pause = kFirstRetry;
      }
      // What the plugin keeps in memory assumed a refused write; it is read
      // again from what the database holds. A refused read is only reported.
      if (outcome == Outcome::failed)
        q.results.push_back([message = error->message, wrote = static_cast<bool>(task.write)] {
          reportSqlError(message);
          if (wrote) forgetStoreCaches();
        });
      else if (continuation)
        q.results.push_back(std::move(continuation));
      q.tasks.pop_front();
      if (q.tasks.empty()) q.fullSaid = false;
    }
    q.done.notify_all();
  }
  lock.unlock();
  connection.reset();
  driver->threadEnd();
  lock.lock();
  q.finished = true;
  q.done.notify_all();
}

// Starts the worker unless it runs; with the lock held.
void startWorker(Queue& q) {
  if (q.running) return;
  q.running = true;
  q.stopping = q.abandon = q.finished = false;
  q.thread = std::thread([&q] { runWorker(q); });
}

// Adds a task, waiting for room in a full queue.
void enqueue(Task task) {
  Queue& q = queue();
  std::unique_lock lock(q.mutex);
  if (q.tasks.size() >= SQLWriteQueueLimit) {
    if (!q.fullSaid) {
      q.fullSaid = true;
      const std::wstring line = L"VEXA: the write queue is full (" + std::to_wstring(SQLWriteQueueLimit) +
                                L" operations); the server waits for the database\n";
      lock.unlock();
      ConPrint(line);
      lock.lock();
    }
    q.done.wait(lock, [&] { return q.tasks.size() < SQLWriteQueueLimit; });
  }
  q.tasks.push_back(std::move(task));
  startWorker(q);
}

// Waits, with the lock held, until the queue is empty and the worker idle, or
// until the database is away after one more try; true when it is empty.
bool waitForEmptyQueue(Queue& q, std::unique_lock<std::mutex>& lock) {
  const auto empty = [&] { return q.tasks.empty() && !q.busy; };
  if (empty()) return true;
  if (q.away) q.tryNow = true;
  q.work.notify_one();  // the server thread waits now anyway
  if (q.away) {
    const uint64_t tries = q.tries;
    q.done.wait(lock, [&] { return empty() || q.tries != tries; });
  }
  q.done.wait(lock, [&] { return empty() || q.away; });
  return empty();
}

// Write-behind as a connection mode: what the store runs directly (reads,
// and the transactions whose caller needs the outcome) waits for the queue
// and then runs on the server thread's kept connection, so that it sees every
// write queued before it.
class WriteBehindMode final : public ConnectionMode {
 public:
  void run(const std::function<void(sql::Connection&)>& work) override {
    waitForQueue();
    keptConnectionMode().run(work);
  }
  void runTransaction(const std::function<void(sql::Connection&)>& work) override {
    waitForQueue();
    keptConnectionMode().runTransaction(work);
  }

 private:
  // Throws the error that keeps the database away when the queue cannot empty.
  static void waitForQueue() {
    Queue& q = queue();
    std::optional<KeptError> away;
    {
      std::unique_lock lock(q.mutex);
      if (!waitForEmptyQueue(q, lock)) away = q.away;
    }
    if (away) throw away->exception();
  }
};

// Names the writes left in `tasks`, with how many of each: "what (n), ...".
std::wstring namesOf(const std::deque<Task>& tasks) {
  std::map<std::string, int> counts;
  for (const Task& task : tasks)
    if (task.write) ++counts[task.what];
  std::wstring names;
  for (const auto& [what, count] : counts) {
    if (!names.empty()) names += L", ";
    names += stows(what) + L" (" + std::to_wstring(count) + L")";
  }
  return names;
}

}  // namespace

bool writeBehindActive() {
  return SQLWriteBehind;
}

ConnectionMode& writeBehindConnectionMode() {
  static WriteBehindMode mode;
  return mode;
}

void queueWrite(std::function<void(StoreSession&)> work, const char* what) {
  enqueue(Task{std::move(work), {}, what});
}

void queueRead(std::function<std::function<void()>(StoreSession&)> read, const char* what) {
  enqueue(Task{{}, std::move(read), what});
}

void runWriteBehindResults() {
  Queue& q = queue();
  std::vector<std::function<void()>> results;
  {
    std::lock_guard lock(q.mutex);
    if (q.results.empty()) return;
    results.swap(q.results);
  }
  for (const std::function<void()>& result : results) result();
}

void settleWriteBehind() {
  Queue& q = queue();
  {
    std::unique_lock lock(q.mutex);
    waitForEmptyQueue(q, lock);
  }
  runWriteBehindResults();
}

std::size_t queuedStoreOperations() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.tasks.size();
}

bool writeBehindWaitsForDatabase() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.away.has_value();
}

namespace {

// Stops the worker as stopWriteBehind() says; without `join` the worker ends
// on its own after its last step instead of being waited for.
void stopWorker(bool join) {
  if (queueGone) return;
  Queue& q = queue();
  std::deque<Task> left;
  {
    std::unique_lock lock(q.mutex);
    if (q.running) {
      q.stopping = true;
      q.tryNow = true;
      q.work.notify_one();
      const Clock::time_point deadline = Clock::now() + writeBehindStopTime;
      q.done.wait_until(lock, deadline, [&] { return q.tasks.empty() && !q.busy; });
      // A try under way finishes first; then the worker ends.
      q.abandon = true;
      q.work.notify_one();
      if (join) {
        lock.unlock();
        q.thread.join();
        lock.lock();
      } else {
        // Only the last steps of the thread's end are left, outside the loop.
        q.done.wait_for(lock, std::chrono::seconds(1), [&] { return q.finished; });
        q.thread.detach();
      }
      q.running = q.stopping = q.abandon = false;
    }
    left.swap(q.tasks);
    q.away.reset();
    q.pause = kFirstRetry;
    q.tryNow = q.fullSaid = false;
  }
  runWriteBehindResults();
  std::size_t writes = 0;
  for (const Task& task : left) writes += task.write ? 1 : 0;
  if (writes > 0)
    ConPrint(L"VEXA: " + std::to_wstring(writes) +
             L" writes of the write queue could not be stored before the stop: " + namesOf(left) + L"\n");
}

}  // namespace

void stopWriteBehind() {
  stopWorker(true);
}

void stopWriteBehindAtUnload() {
#ifdef _WIN32
  // The system's loader lock is held while a library is detached, and a
  // thread cannot end without it: waiting for the worker to end would never
  // return. The queue is still written first.
  stopWorker(false);
#else
  stopWorker(true);
#endif
}
