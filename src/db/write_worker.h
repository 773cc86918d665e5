// The worker of write-behind mode: one object that owns one thread, that
// thread's connection, the connection settings it was started with and the
// queue of what it is to run. It runs queued writes in the order they were
// queued, the waiting ones in one transaction (group commit) in as few
// exchanges with the server as it can: autocommit stays off on its
// connection, each statement is prepared there once, and writes of one kind
// share one statement where that stores the same (db/write_batches.h); a
// queued read ends its transaction too. A batch the database refuses, or one
// with a claim the database no longer covers (WriteNotCovered), is tried
// again one write per transaction, so that one refused write never takes
// others with it. While the database is away it
// keeps every write and tries again after a pause that grows to 4 s. It
// blocks until there is work or a try is due, and never polls. What it has
// to say is collected for the server thread (takeReports).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "db/write_journal.h"
#include "db/write_record.h"

class StoreSession;

// A queued read: runs on the worker's connection after everything queued
// before it and returns what the server thread does with its rows.
using QueuedRead = std::function<std::function<void()>(StoreSession&)>;

// Where the worker is.
enum class WorkerState {
  running,             // running what is queued, or waiting for more
  waitingForDatabase,  // the database does not answer; tried again later
  stopping,            // ends once the queue is empty or the stop's time is up
  stopped,             // the thread has ended
};

// Something the worker has to tell the server thread, in the order it happened.
struct WorkerReport {
  enum class Kind {
    databaseAway,  // `message`: the error; `waiting`: operations in the queue
    databaseBack,  // `waiting`: operations in the queue
    refused,       // `record` was refused for good with `message`; it is dropped
    notCovered,    // `record` claims what the database no longer holds (`message`: what); it is dropped
    skipped,       // `waiting` writes were applied already (a commit whose answer was lost)
    noMarks,       // the database keeps no marks of applied writes (`message`: why)
    readDone,      // `continuation` takes the read's rows
    readFailed,    // a queued read failed with `message`; it is dropped
  };
  Kind kind;
  std::string message;
  std::size_t waiting = 0;
  WriteRecord record;
  std::function<void()> continuation;
};

class WriteWorker {
 public:
  // Starts the thread; it connects with `settings` when it first has work.
  // `limit` bounds the queue: a write beyond it waits for room. One
  // transaction takes at most `batchLimit` writes. The writes are counted
  // under `server` in the database: each batch records its last sequence
  // number there, and after every new connection the worker reads it first
  // and skips the writes it holds already.
  // With a `journal`, the worker makes what was appended to it durable when
  // each record's time has come (WriteJournal::syncWhenDue).
  WriteWorker(ConnectionSettings settings, std::size_t limit, std::string server,
              std::size_t batchLimit = kBatchLimit, std::shared_ptr<WriteJournal> journal = nullptr);
  WriteWorker(const WriteWorker&) = delete;
  WriteWorker& operator=(const WriteWorker&) = delete;
  // Ends the thread at once (what is queued stays unwritten) unless stopped.
  ~WriteWorker();

  // Queues `record`; waits for room while the queue holds `limit` operations.
  void write(WriteRecord record);
  // Queues `read`; `what` names it in reports.
  void read(QueuedRead read, const char* what);

  // Waits until the queue is empty and nothing is under way, or until the
  // database is found away after one more try; true when empty.
  bool settle();
  // The error that keeps the database away; empty while it answers.
  std::string awayError() const;

  // What happened since the last call, oldest first.
  std::vector<WorkerReport> takeReports();
  // The operations queued and not yet done.
  std::size_t waiting() const;
  // The writes queued and not yet done, oldest first (what the journal must keep).
  std::vector<WriteRecord> pendingWrites() const;
  WorkerState state() const;
  // Commits made so far, and writes they held (a batch counts once and all
  // its writes).
  std::size_t commits() const;
  std::size_t writesCommitted() const;
  // The last sequence number the database holds as applied, as last read or
  // written by the worker; 0 before it knows.
  uint64_t appliedSequence() const;

  // Waits up to `time` for the queue to empty (trying again meanwhile without
  // long pauses), then ends the thread and returns the writes left in the
  // queue. With `join` false the thread is waited for only until it has left
  // its work (at most a second more) and then let go: it owns what it uses.
  std::vector<WriteRecord> stop(std::chrono::milliseconds time, bool join = true);

  // The most writes one transaction takes, unless the worker is told fewer;
  // and the most bytes of values (a batch takes its first write whatever
  // its size).
  static constexpr std::size_t kBatchLimit = 64;
  static constexpr std::size_t kBatchBytes = 1024 * 1024;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
  std::thread thread_;
};
