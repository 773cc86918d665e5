// The path of every store write. A write is a WriteRecord (db/write_record.h)
// whose kind names an entry of its store's table of write statements; the
// entry says how the record's values are bound and run. submitWrite() runs
// it now in the modes that wait, or hands it to the write-behind queue, and
// tells what the memory of write-behind mode must follow.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "db/store_result.h"
#include "db/write_record.h"

class StoreSession;

// One write of a store's table: one statement bound with the record's values
// in order, or, for a write of several statements, a function that runs them
// on the operation's session (then all of them in one transaction).
struct WriteStatement {
  WriteKind kind;
  const char* statement;  // null when `run` does the work
  void (*run)(const StoreSession& db, const WriteRecord& record);
};

// The error of a write that claims what the database no longer holds (the XP
// a skill purchase spends, spent since on another server): its statements
// are rolled back and it is refused for good, in every mode. what() says
// what is missing (UTF-8), for notCoveredLine().
class WriteNotCovered : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The console line of a write the database no longer covers: "VEXA: " and
// the error's text, then "\n".
std::wstring notCoveredLine(const std::string& what);

// The table entry of `kind`; null for a kind no store writes (a note).
const WriteStatement* writeStatementOf(WriteKind kind);

// Runs the record's statements on `db`; throws what the connector throws,
// WriteNotCovered for a claim the database no longer covers, and
// std::invalid_argument for a record that does not match its kind.
void applyWrite(const StoreSession& db, const WriteRecord& record);

// Runs or queues the write as the connection mode says. In the modes that
// wait it runs now: stored, or refused (the error reported on the console,
// or the line of a claim not covered). In write-behind mode the write
// observer sees it first and it is queued.
WriteOutcome submitWrite(WriteRecord record);

// What the memory of write-behind mode follows: every write queued, at the
// moment it is queued, and every change committed outside the queue
// (noteCommittedWrite); and every queued write the database refused, which
// memory must no longer assume.
struct WriteObserver {
  void (*written)(const WriteRecord& record) = nullptr;
  void (*refused)(const WriteRecord& record) = nullptr;
};
void setWriteObserver(WriteObserver observer);

// Tells the observer of a write that ran outside the queue and was committed
// (an admin's change, which waits for its outcome in every mode).
void noteCommittedWrite(const WriteRecord& record);

// What answers a write of `kind` that write-behind mode queued and the
// database then refused for good; called on the server thread. A kind
// without one has the default handler; without that, the console names the
// write, the character and the amount (refusedWriteLine).
using RefusalHandler = void (*)(const WriteRecord& record);
void setRefusalHandler(WriteKind kind, RefusalHandler handler);
void setDefaultRefusalHandler(RefusalHandler handler);

// Answers a refused write: the observer forgets what it assumed, then the
// handler answers (on the server thread).
void answerRefusedWrite(const WriteRecord& record);

// The console line of a refused write without a handler of its own, e.g.
// "VEXA: the database refused an XP gain for Alice (500 XP); it is not stored\n".
std::wstring refusedWriteLine(const WriteRecord& record);
