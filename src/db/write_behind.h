// Write-behind mode (SQLWriteBehind): the store's writes are queued as
// records for the worker (db/write_worker.h), which stores them in the order
// they were made on a connection of its own, so that the server thread never
// waits for the database. Every other operation waits until the queue is
// empty and then runs on the server thread's kept connection. While the
// database is away the worker keeps every write and tries it again until the
// server answers; the queue is bounded, and a full queue makes the next
// write wait for room (it never drops one). A write the server refuses for
// good is answered on the server thread (store_writes.h). What the worker
// has to say is printed on the server thread, by runWriteBehindResults().
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "db/write_record.h"
#include "db/write_worker.h"

class ConnectionMode;

// How long a stop waits for the queue to empty (tests shorten it).
extern std::chrono::milliseconds writeBehindStopTime;

// True when write-behind is the connection mode of the current settings.
bool writeBehindActive();

// The connection mode of write-behind: an operation run through it waits for
// the queue to empty and then runs on the server thread's kept connection; it
// throws the error that keeps the database away when the queue cannot empty.
ConnectionMode& writeBehindConnectionMode();

// Queues the write with the next sequence number of this server; starts the
// worker, with the settings of this moment, when none runs. Returns at once,
// or waits for room when the queue is full.
void queueWrite(WriteRecord record);

// Tells the queue the last sequence number the database holds as applied for
// this server (read at start-up), so that new writes are numbered above it.
// Without it they start at the microseconds of the calendar clock, above
// every earlier run's.
void noteAppliedSequence(uint64_t applied);

// Opens the write journal at `path` (db/write_journal.h) for the writes
// queued from now on, in place of any earlier one, and queues again every
// write it holds (the worker skips what the database holds already); the
// console says what it found. Without a usable file the queue goes on
// without a journal, and the console says so. At start-up and at every
// reload, before the first read.
void openWriteJournal(const std::string& path, std::chrono::milliseconds syncEvery);
// In the modes that wait: stores what a write journal left at `path` (a
// server switched away from write-behind mode after a crash or an outage)
// before the first read, each write once, with a worker of its own that is
// gone when this returns. What the database does not take within the stop's
// time stays in the file for the next start; the console says so. Without a
// file it does nothing, and makes none.
void storeWriteJournalNow(const std::string& path);
// Closes the journal unless a worker runs (what it holds stays in the file).
void closeWriteJournal();

// Notes of the journal: records that are no writes (write_record.h's
// isJournalNote) but what memory must know at a start while the database is
// away. A note is appended to the journal in use and never queued; trimming
// the journal drops it with the writes.
void appendJournalNote(const WriteRecord& note);
// Changes whenever the journal in use is opened, emptied or rewritten (a
// note made before that is gone); 0 while there is none.
uint64_t journalGeneration();
// What memory gives when the journal is rewritten: the notes that go before
// the writes still `pending`.
using JournalNotesOf = std::vector<WriteRecord> (*)(const std::vector<WriteRecord>& pending);
void setJournalNotesOf(JournalNotesOf notesOf);
// What memory takes when a journal is opened: every record it holds, notes
// and writes, oldest first (before any of them is queued).
using JournalReader = void (*)(const std::vector<WriteRecord>& records);
void setJournalReader(JournalReader reader);

// The journal in use: its file, the records it holds and their bytes.
struct WriteJournalState {
  std::string path;
  uint64_t records = 0;  // writes
  uint64_t notes = 0;    // notes of memory
  uint64_t bytes = 0;
};
std::optional<WriteJournalState> writeJournalState();

// The last sequence number given to a queued write, and the last the
// database holds as applied as far as the worker knows (0 before it knows).
uint64_t lastQueuedSequence();
uint64_t appliedSequence();

// Queues a read: `read` runs on the worker after everything queued before it
// and returns what the server thread does with its rows; that runs in
// runWriteBehindResults(). A read that fails (reported there) is dropped.
void queueRead(QueuedRead read, const char* what);

// On the server thread: prints what the worker reported, answers refused
// writes and runs the continuations of finished reads. Cheap when there is
// nothing.
void runWriteBehindResults();

// What runs on the server thread when the worker finds the database
// answering again after it was away (none: nothing).
using DatabaseBackHandler = void (*)();
void setDatabaseBackHandler(DatabaseBackHandler handler);

// Waits until the queue is empty (or the database is away and the worker is
// waiting for it), then runWriteBehindResults().
void settleWriteBehind();

// The writes and reads queued and not yet done.
std::size_t queuedStoreOperations();

// True while the worker waits for a database that does not answer.
bool writeBehindWaitsForDatabase();

// The worker's state; stopped when none runs.
WorkerState writeBehindState();

// The worker's commits and the writes they held since it started; 0 without one.
std::size_t writeBehindCommits();
std::size_t writeBehindWritesCommitted();

// Ends write-behind: waits writeBehindStopTime for the queue to empty, stops
// the worker and prints what could not be written. Called at unload, reload and
// the host's shutdown; a later queued write starts a new worker.
void stopWriteBehind();

// The same while the library is being unloaded.
void stopWriteBehindAtUnload();
