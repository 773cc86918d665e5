#include "db/write_behind.h"

#include <cppconn/driver.h>
#include <cppconn/exception.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/kept_connection.h"
#include "db/server_identity.h"
#include "db/settings.h"
#include "db/store_operation.h"
#include "db/store_writes.h"
#include "db/write_journal.h"
#include "db/write_names.h"
#include "platform/host.h"
#include "platform/os.h"
#include "util/console.h"

std::chrono::milliseconds writeBehindStopTime{10000};

namespace {

// Set once the slot is gone at the process's end; a library unload after it
// finds nothing to stop.
bool slotGone = false;

// The worker of the moment, if one runs; touched by the server thread only.
struct WorkerSlot {
  // The connector's driver is made first, so that it outlives the worker at
  // the process's end, whatever order the statics go in: the worker's thread
  // ends (and leaves the driver) before the slot is gone.
  WorkerSlot() { (void)get_driver_instance(); }
  WorkerSlot(const WorkerSlot&) = delete;
  WorkerSlot& operator=(const WorkerSlot&) = delete;
  // Ends the thread where it is; a library unload after it finds nothing to stop.
  ~WorkerSlot() {
    worker.reset();
    slotGone = true;
  }

  std::unique_ptr<WriteWorker> worker;
  std::shared_ptr<WriteJournal> journal;  // none until opened at start-up
  bool fullSaid = false;                  // the console was told that the queue is full
  bool journalFailSaid = false;           // the console was told that an append failed
  uint64_t journalGeneration = 0;         // counts openings, clears and rewrites of `journal`
  uint64_t journalNotes = 0;              // the notes among its records
  bool numbering = false;                 // `sequence` has its start
  uint64_t sequence = 0;                  // the last given to a queued write
  uint64_t applied = 0;                   // the database's mark as last known
};

WorkerSlot& slot() {
#ifdef _WIN32
  // Never destroyed: at the process's end the system has already ended the
  // worker wherever it was, perhaps inside the queue's locks, which must then
  // not be touched again.
  static WorkerSlot& s = *new WorkerSlot;
#else
  static WorkerSlot s;
#endif
  return s;
}

// The worker, started with the settings of this moment when none runs.
WriteWorker& runningWorker() {
  WorkerSlot& s = slot();
  if (!s.worker)
    s.worker = std::make_unique<WriteWorker>(currentConnectionSettings(), SQLWriteQueueLimit,
                                             serverIdentity(), WriteWorker::kBatchLimit, s.journal);
  return *s.worker;
}

// The next sequence number: above the database's mark, above every record of
// the journal and above the microseconds of the calendar clock, which every
// earlier run's numbers stayed below.
uint64_t nextSequence(WorkerSlot& s) {
  if (!s.numbering) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    s.sequence = std::max({s.sequence, s.applied, static_cast<uint64_t>(micros.count())});
    s.numbering = true;
  }
  return ++s.sequence;
}

// The journal keeps only what the database does not hold yet: nothing once
// the queue is empty, the queued writes when it grew past this many bytes.
constexpr uint64_t kJournalTrimBytes = 4 * 1024 * 1024;

JournalNotesOf journalNotesOf = nullptr;
JournalReader journalReader = nullptr;

// Empties the journal once the database holds all it kept: the notes go with
// the writes, so a new generation begins.
void clearJournal(WorkerSlot& s) {
  if (!s.journal->clear()) return;
  ++s.journalGeneration;
  s.journalNotes = 0;
}

void trimJournal(WorkerSlot& s) {
  if (!s.journal || !s.worker || s.journal->recordCount() == 0) return;
  if (s.worker->waiting() == 0) {
    clearJournal(s);
  } else if (s.journal->sizeBytes() > kJournalTrimBytes) {
    const std::vector<WriteRecord> pending = s.worker->pendingWrites();
    ++s.journalGeneration;  // the notes made now belong to the new file
    std::vector<WriteRecord> kept = journalNotesOf ? journalNotesOf(pending) : std::vector<WriteRecord>();
    const std::size_t notes = kept.size();
    kept.insert(kept.end(), pending.begin(), pending.end());
    if (s.journal->rewrite(kept)) s.journalNotes = notes;
  }
}

// The writes among `records`, the notes left out.
std::vector<WriteRecord> writesOf(std::vector<WriteRecord> records) {
  std::erase_if(records, [](const WriteRecord& record) { return isJournalNote(record.kind); });
  return records;
}

DatabaseBackHandler databaseBackHandler = nullptr;

void answer(WorkerReport& report) {
  switch (report.kind) {
    case WorkerReport::Kind::databaseAway:
      consoleWarning(L"VEXA: the database does not answer (" + stows(report.message) + L"); " +
                     std::to_wstring(report.waiting) +
                     L" operations wait in the write queue and are tried again until it answers\n");
      return;
    case WorkerReport::Kind::databaseBack:
      consoleInfo(L"VEXA: the database answers again; the write queue goes on (" +
                  std::to_wstring(report.waiting) + L" operations)\n");
      if (databaseBackHandler) databaseBackHandler();
      return;
    case WorkerReport::Kind::refused:
      reportSqlError(report.message);
      answerRefusedWrite(report.record);
      return;
    case WorkerReport::Kind::notCovered:
      consoleWarning(notCoveredLine(report.message));
      answerRefusedWrite(report.record);
      return;
    case WorkerReport::Kind::readFailed:
      reportSqlError(report.message);
      return;
    case WorkerReport::Kind::skipped:
      consoleInfo(
          L"VEXA: " + std::to_wstring(report.waiting) +
          L" queued writes were stored already (the answer to their commit was lost); not stored again\n");
      return;
    case WorkerReport::Kind::noMarks:
      consoleWarning(
          L"VEXA: the database keeps no marks of applied writes (" + stows(report.message) +
          L"); run vexa-db migrate, or a write tried again after a lost answer may be stored twice\n");
      return;
    case WorkerReport::Kind::readDone:
      if (report.continuation) report.continuation();
      return;
  }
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
    WorkerSlot& s = slot();
    if (!s.worker || s.worker->settle()) return;
    throw sql::SQLException(s.worker->awayError(), "HY000", 2003);
  }
};

// Stops the worker as stopWriteBehind() says; without `join` the worker is let
// go after its last step instead of being waited for.
void stopWorker(bool join) {
  if (slotGone) return;
  WorkerSlot& s = slot();
  if (!s.worker) return;
  std::vector<WriteRecord> left = s.worker->stop(writeBehindStopTime, join);
  // The reports are answered; the journal is emptied only when nothing is
  // left, since the writes left are in it for the next start.
  for (WorkerReport& report : s.worker->takeReports()) answer(report);
  if (left.empty() && join && s.journal) clearJournal(s);
  // A worker let go keeps the journal it syncs; the file itself is let go
  // here, with everything appended to it, for the next instance to open.
  if (!join && s.journal) s.journal->close();
  s.applied = std::max(s.applied, s.worker->appliedSequence());
  s.worker.reset();
  s.fullSaid = false;
  if (!left.empty())
    consoleError(L"VEXA: " + std::to_wstring(left.size()) +
                 L" writes of the write queue could not be stored before the stop: " + namesOfWrites(left) +
                 (s.journal ? L"; they wait in the write journal for the next start\n" : L"\n"));
}

}  // namespace

bool writeBehindActive() {
  return SQLWriteBehind;
}

ConnectionMode& writeBehindConnectionMode() {
  static WriteBehindMode mode;
  return mode;
}

void queueWrite(WriteRecord record) {
  WorkerSlot& s = slot();
  WriteWorker& worker = runningWorker();
  record.sequence = nextSequence(s);
  if (s.journal && !s.journal->append(record) && !s.journalFailSaid) {
    s.journalFailSaid = true;
    consoleError(L"VEXA: the write journal " + stows(s.journal->path()) +
                 L" cannot be written; a crash of the server loses the writes still queued\n");
  }
  if (!s.fullSaid && worker.waiting() >= SQLWriteQueueLimit) {
    s.fullSaid = true;
    consoleWarning(L"VEXA: the write queue is full (" + std::to_wstring(SQLWriteQueueLimit) +
                   L" operations); the server waits for the database\n");
  }
  worker.write(std::move(record));
}

void queueRead(QueuedRead read, const char* what) {
  runningWorker().read(std::move(read), what);
}

void runWriteBehindResults() {
  if (slotGone) return;
  WorkerSlot& s = slot();
  if (!s.worker) return;
  std::vector<WorkerReport> reports = s.worker->takeReports();
  if (s.fullSaid && s.worker->waiting() == 0) s.fullSaid = false;
  for (WorkerReport& report : reports) answer(report);
  trimJournal(s);
}

void setDatabaseBackHandler(DatabaseBackHandler handler) {
  databaseBackHandler = handler;
}

void settleWriteBehind() {
  WorkerSlot& s = slot();
  if (s.worker) s.worker->settle();
  runWriteBehindResults();
}

std::size_t queuedStoreOperations() {
  const WorkerSlot& s = slot();
  return s.worker ? s.worker->waiting() : 0;
}

void noteAppliedSequence(uint64_t applied) {
  WorkerSlot& s = slot();
  s.applied = std::max(s.applied, applied);
  // Numbered above the mark from the next write on.
  s.sequence = std::max(s.sequence, s.applied);
}

namespace {

// Opens the journal at `path` and names on the console what was cut or
// dropped from it.
WriteJournal::Opening openJournalSaying(const std::string& path, std::chrono::milliseconds syncEvery) {
  WriteJournal::Opening opening = WriteJournal::open(path, syncEvery);
  if (!opening.journal) return opening;
  if (opening.cutTail)
    consoleWarning(L"VEXA: the write journal " + stows(path) + L" ended in a damaged record at byte " +
                   std::to_wstring(opening.cutTail->offset) + L" (" +
                   stows(journalFrameProblemText(opening.cutTail->problem)) + L"); " +
                   std::to_wstring(opening.cutTail->bytesCut) + L" bytes were cut\n");
  if (opening.unreadable > 0)
    consoleWarning(L"VEXA: " + std::to_wstring(opening.unreadable) +
                   L" records of the write journal are no writes of this VEXA; they are dropped\n");
  const std::size_t writes = writesOf(opening.records).size();
  if (writes > 0)
    consoleInfo(L"VEXA: " + std::to_wstring(writes) +
                L" writes wait in the write journal; they are stored again where the database does not hold "
                L"them\n");
  return opening;
}

}  // namespace

void openWriteJournal(const std::string& path, std::chrono::milliseconds syncEvery) {
  WorkerSlot& s = slot();
  closeWriteJournal();
  WriteJournal::Opening opening = openJournalSaying(path, syncEvery);
  if (!opening.journal) {
    consoleError(L"VEXA: the write journal cannot be used (" + stows(opening.error) +
                 L"); a crash of the server loses the writes still queued\n");
    return;
  }
  s.journal = std::move(opening.journal);
  ++s.journalGeneration;
  for (const WriteRecord& record : opening.records) s.sequence = std::max(s.sequence, record.sequence);
  if (journalReader) journalReader(opening.records);
  std::vector<WriteRecord> writes = writesOf(std::move(opening.records));
  s.journalNotes = s.journal->recordCount() - writes.size();
  if (writes.empty()) return;
  // What the database holds already of them, the worker finds by its mark.
  WriteWorker& worker = runningWorker();
  for (WriteRecord& record : writes) worker.write(std::move(record));
}

void storeWriteJournalNow(const std::string& path) {
  // Opening makes the file: only one that is there is opened.
  std::FILE* there = os::openFile(path.c_str(), "rb");
  if (!there) return;
  std::fclose(there);
  WriteJournal::Opening opening = openJournalSaying(path, std::chrono::milliseconds(0));
  if (!opening.journal) return;
  std::vector<WriteRecord> writes = writesOf(std::move(opening.records));
  if (writes.empty()) {
    opening.journal->clear();  // notes alone are of no use to a mode that reads the database
    return;
  }
  WriteWorker worker(currentConnectionSettings(), writes.size() + 1, serverIdentity(),
                     WriteWorker::kBatchLimit, opening.journal);
  for (WriteRecord& record : writes) worker.write(std::move(record));
  worker.settle();
  const std::vector<WriteRecord> left = worker.stop(writeBehindStopTime);
  for (WorkerReport& report : worker.takeReports()) answer(report);
  if (left.empty()) {
    opening.journal->clear();
    return;
  }
  opening.journal->rewrite(left);
  consoleWarning(L"VEXA: " + std::to_wstring(left.size()) +
                 L" writes of the write journal could not be stored at start-up: " + namesOfWrites(left) +
                 L"; they wait in the write journal for the next start\n");
}

void closeWriteJournal() {
  WorkerSlot& s = slot();
  if (s.worker) return;  // a running worker still syncs it; it is closed after the stop
  s.journal.reset();
  s.journalFailSaid = false;
  s.journalNotes = 0;
}

std::optional<WriteJournalState> writeJournalState() {
  const WorkerSlot& s = slot();
  if (!s.journal) return std::nullopt;
  return WriteJournalState{s.journal->path(), s.journal->recordCount() - s.journalNotes, s.journalNotes,
                           s.journal->sizeBytes()};
}

void appendJournalNote(const WriteRecord& note) {
  WorkerSlot& s = slot();
  if (s.journal && s.journal->append(note)) ++s.journalNotes;
}

uint64_t journalGeneration() {
  const WorkerSlot& s = slot();
  return s.journal ? s.journalGeneration : 0;
}

void setJournalNotesOf(JournalNotesOf notesOf) {
  journalNotesOf = notesOf;
}

void setJournalReader(JournalReader reader) {
  journalReader = reader;
}

uint64_t lastQueuedSequence() {
  return slot().sequence;
}

uint64_t appliedSequence() {
  const WorkerSlot& s = slot();
  return std::max(s.applied, s.worker ? s.worker->appliedSequence() : 0);
}

bool writeBehindWaitsForDatabase() {
  return writeBehindState() == WorkerState::waitingForDatabase;
}

WorkerState writeBehindState() {
  const WorkerSlot& s = slot();
  return s.worker ? s.worker->state() : WorkerState::stopped;
}

std::size_t writeBehindCommits() {
  const WorkerSlot& s = slot();
  return s.worker ? s.worker->commits() : 0;
}

std::size_t writeBehindWritesCommitted() {
  const WorkerSlot& s = slot();
  return s.worker ? s.worker->writesCommitted() : 0;
}

void stopWriteBehind() {
  stopWorker(true);
}

void stopWriteBehindAtUnload() {
#ifdef _WIN32
  // The system's loader lock is held while a library is detached, and a
  // thread cannot end without it: waiting for the worker to end would never
  // return. The queue is still written first, and a worker let go keeps
  // what it uses.
  stopWorker(false);
#else
  stopWorker(true);
#endif
}
