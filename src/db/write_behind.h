// Write-behind mode (SQLWriteBehind): store operations that only write are
// queued and run later, in the order they were made, each in one
// transaction, by one worker thread on a connection of its own, so that the
// server thread never waits for the database. Every other operation waits
// until the queue is empty and then runs on the server thread's kept
// connection. While the database is away the worker keeps every write and
// tries it again, in order, until the server answers; the queue is bounded,
// and a full queue makes the next write wait for room (it never drops one).
// A write the server refuses for good is reported and dropped, and what the
// store keeps in memory is read again. What the worker has to say is printed
// on the server thread, by runWriteBehindResults().
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

class ConnectionMode;
class StoreSession;

// How long a stop waits for the queue to empty (tests shorten it).
extern std::chrono::milliseconds writeBehindStopTime;

// True when write-behind is the connection mode of the current settings.
bool writeBehindActive();

// The connection mode of write-behind: an operation run through it waits for
// the queue to empty and then runs on the server thread's kept connection; it
// throws the error that keeps the database away when the queue cannot empty.
ConnectionMode& writeBehindConnectionMode();

// Queues `work` (which holds its parameters by value) to run on the worker in
// one transaction, so that a try that fails half way leaves nothing; `what`
// names the operation in reports. Returns at once, or waits for room when the
// queue is full.
void queueWrite(std::function<void(StoreSession&)> work, const char* what);

// Queues a read: `read` runs on the worker after everything queued before it
// and returns what the server thread does with its rows; that runs in
// runWriteBehindResults(). A read that fails (reported there) is dropped.
void queueRead(std::function<std::function<void()>(StoreSession&)> read, const char* what);

// On the server thread: prints what the worker reported and runs the
// continuations of finished reads. Cheap when there is nothing.
void runWriteBehindResults();

// Waits until the queue is empty (or the database is away and the worker is
// waiting for it), then runWriteBehindResults().
void settleWriteBehind();

// The writes and reads queued and not yet done.
std::size_t queuedStoreOperations();

// True while the worker waits for a database that does not answer.
bool writeBehindWaitsForDatabase();

// Ends write-behind: waits writeBehindStopTime for the queue to empty, stops
// the worker and prints what could not be written. Called at unload, reload and
// the host's shutdown; a later queued write starts a new worker.
void stopWriteBehind();

// The same while the library is being unloaded.
void stopWriteBehindAtUnload();
