/*
 * Turns write records into bytes for a journal file and back, and tracks when appended bytes are
 * due for a sync. An append starts a deadline that syncWhenDue() checks; a successful rewrite or
 * clear, or a close, cancels it. One mutex guards file and deadline together, so a record appended
 * by another thread during a sync is not mistaken for a synced one.
 */
#include "db/write_journal.h"

#include <utility>

// The path is read from journal_, as the parameter is already moved from; journal_ must therefore
// stay declared before path_.
WriteJournal::WriteJournal(Journal journal, std::chrono::milliseconds syncEvery)
    : journal_(std::move(journal)), path_(journal_.path()), syncEvery_(syncEvery) {}

WriteJournal::Opening WriteJournal::open(const std::string& path, std::chrono::milliseconds syncEvery) {
  Opening opening;
  JournalOpening file = Journal::open(path);
  if (!file.journal) {
    opening.error = file.error;
    return opening;
  }
  for (const std::string& bytes : file.records) {
    if (std::optional<WriteRecord> record = decodeWriteRecord(bytes))
      opening.records.push_back(std::move(*record));
    else
      ++opening.unreadable;
  }
  opening.cutTail = file.cutTail;
  opening.journal = std::make_shared<WriteJournal>(std::move(*file.journal), syncEvery);
  return opening;
}

bool WriteJournal::append(const WriteRecord& record) {
  const std::string bytes = encodeWriteRecord(record);
  std::lock_guard lock(mutex_);
  if (!journal_.append(bytes)) return false;
  // Only the first unsynced record sets the time: later appends must not push the sync back, or a
  // steady stream would postpone it forever.
  if (!unsynced_) {
    unsynced_ = true;
    firstUnsynced_ = Clock::now();
  }
  return true;
}

std::optional<std::chrono::milliseconds> WriteJournal::syncWhenDue() {
  std::lock_guard lock(mutex_);
  if (!unsynced_) return std::nullopt;
  const Clock::time_point due = firstUnsynced_ + syncEvery_;
  const Clock::time_point now = Clock::now();
  // The cast cuts fractions off, so 1 ms is added: 749.6 ms left gives 750, not a wake-up just
  // before the due time.
  if (now < due)
    return std::chrono::duration_cast<std::chrono::milliseconds>(due - now) + std::chrono::milliseconds(1);
  // A failed sync is tried again at the next due time.
  if (journal_.sync())
    unsynced_ = false;
  else
    firstUnsynced_ = now;
  return unsynced_ ? std::optional(syncEvery_) : std::nullopt;
}

// With the flag cleared, a worker still holding this object gets no further sync time.
void WriteJournal::close() {
  std::lock_guard lock(mutex_);
  journal_.close();
  unsynced_ = false;
}

bool WriteJournal::rewrite(const std::vector<WriteRecord>& records) {
  std::vector<std::string> bytes;
  bytes.reserve(records.size());
  for (const WriteRecord& record : records) bytes.push_back(encodeWriteRecord(record));
  std::lock_guard lock(mutex_);
  if (!journal_.rewrite(bytes)) return false;
  unsynced_ = false;  // a rewrite is durable
  return true;
}

bool WriteJournal::clear() {
  std::lock_guard lock(mutex_);
  if (!journal_.clear()) return false;
  unsynced_ = false;  // nothing is left to sync
  return true;
}

uint64_t WriteJournal::recordCount() const {
  std::lock_guard lock(mutex_);
  return journal_.recordCount();
}

uint64_t WriteJournal::sizeBytes() const {
  std::lock_guard lock(mutex_);
  return journal_.sizeBytes();
}
