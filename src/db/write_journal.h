// The write journal of write-behind mode: every queued write record is
// appended to a file before the callback that made it returns, so that a
// crash of the process loses none of them; the worker makes the file durable
// now and then (a crash of the machine loses at most that while), and the
// server thread trims it once the database holds its records. Opened at
// start-up, where what it holds is queued again. The server thread appends
// and trims, the worker syncs: each under the journal's lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "db/write_record.h"
#include "util/journal.h"

class WriteJournal {
 public:
  // What opening found.
  struct Opening {
    std::shared_ptr<WriteJournal> journal;  // nothing when the file cannot be used
    std::vector<WriteRecord> records;       // every whole record, oldest first
    std::optional<JournalTail> cutTail;     // what was cut after them
    std::size_t unreadable = 0;             // records whose bytes are no write record (dropped)
    std::string error;                      // why there is no journal
  };

  // Opens (or makes) the journal at `path`; `syncEvery` is the longest time
  // an appended record waits before the worker makes it durable.
  static Opening open(const std::string& path, std::chrono::milliseconds syncEvery);

  // Appends the record with one write; false when it cannot be written.
  bool append(const WriteRecord& record);
  // On the worker: makes what was appended durable when its time has come;
  // the time until the next sync is due, or nothing when none is waiting.
  std::optional<std::chrono::milliseconds> syncWhenDue();
  // Replaces the records with `records` (those the database does not hold
  // yet); false when it cannot (the old ones stay).
  bool rewrite(const std::vector<WriteRecord>& records);
  // Drops every record once the database holds them all, cheaply: should a
  // crash of the machine bring them back, the next start finds them stored.
  bool clear();

  // Makes what was appended durable and lets go of the file; appends, syncs
  // and clears do nothing after it. For a journal whose worker was let go at
  // an unload, so that the plugin's next instance can open the file.
  void close();

  uint64_t recordCount() const;
  uint64_t sizeBytes() const;
  const std::string& path() const { return path_; }

  WriteJournal(Journal journal, std::chrono::milliseconds syncEvery);

 private:
  using Clock = std::chrono::steady_clock;

  mutable std::mutex mutex_;
  Journal journal_;
  const std::string path_;
  const std::chrono::milliseconds syncEvery_;
  bool unsynced_ = false;            // appended since the last sync
  Clock::time_point firstUnsynced_;  // when the oldest of those was appended
};
