// A journal: a file of records, each framed as util/journal_frame.h lays it
// out, that a crash of the process loses nothing of once append has returned
// (the system holds the bytes), and a crash of the system nothing of once sync
// has returned. The records are bytes to it, nothing more. One owner uses a
// journal at a time, and one journal a file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os.h"
#include "util/journal_frame.h"

// What open found after the last whole record, and cut from the file.
struct JournalTail {
  uint64_t offset = 0;    // where the first bad record began: the file's size after the cut
  uint64_t bytesCut = 0;  // the bytes from there to the old end
  JournalFrameProblem problem = JournalFrameProblem::none;  // what was wrong with that record
  bool operator==(const JournalTail&) const = default;
};

struct JournalOpening;

class Journal {
 public:
  // Opens the journal at `path` (a Windows path, as os::openFile takes it),
  // creating an empty one when there is none, and reads it: every whole
  // record in the order appended, up to the first that is cut short or whose
  // checksum does not match. That one and everything after it are cut from
  // the file, so they are never read again, and the opening says what was cut.
  // A temporary file of a rewrite that never finished is deleted.
  static JournalOpening open(const std::string& path);

  Journal(Journal&&) noexcept = default;
  Journal& operator=(Journal&&) noexcept = default;

  // Appends one record with one write; false when it cannot be written (or is
  // longer than kJournalMaxPayload), and then none of it is ever read back.
  bool append(std::string_view record);
  // Appends the records in order with one write: all, or when false none.
  bool append(std::span<const std::string> records);
  // Makes every record appended so far durable; false when it cannot.
  bool sync();
  // Replaces the journal's records with `records`, durably and at once: a
  // crash leaves the old records or the new, never a mix. False when it
  // cannot: the old records are kept, or (when the file cannot be opened
  // again after the swap) the new ones, and the journal takes no appends
  // until a rewrite succeeds.
  bool rewrite(std::span<const std::string> records);

  // Drops every record by cutting the file to nothing, without waiting for
  // the disk: after a crash of the system the old records may be back, so it
  // is for records whose being read again does no harm. False when it cannot.
  bool clear();

  // Makes what was appended durable and lets go of the file, so that another
  // opening (a new instance of the plugin) can have it; the journal takes no
  // records after it.
  void close();

  // The file's bytes, and the records they hold.
  uint64_t sizeBytes() const { return bytes_; }
  uint64_t recordCount() const { return records_; }
  const std::string& path() const { return path_; }

 private:
  struct Closer {
    void operator()(os::AppendFile* file) const { os::closeAppendFile(file); }
  };
  // Without a file the journal takes no records: an append that failed
  // could not be cut off again. A rewrite gives it a file again.
  using File = std::unique_ptr<os::AppendFile, Closer>;

  Journal(std::string path, File file, uint64_t bytes, uint64_t records)
      : path_(std::move(path)), file_(std::move(file)), bytes_(bytes), records_(records) {}
  // Writes `frames`, which hold `records` records; cuts them off again when
  // the write fails.
  bool appendFrames(const std::string& frames, uint64_t records);

  std::string path_;
  File file_;
  uint64_t bytes_ = 0;
  uint64_t records_ = 0;
};

// What Journal::open gives.
struct JournalOpening {
  std::optional<Journal> journal;      // nothing when the file cannot be used; `error` says why
  std::vector<std::string> records;    // every whole record, oldest first
  std::optional<JournalTail> cutTail;  // what was cut after them, if anything
  std::string error;                   // "cannot open PATH", ...; empty with a journal
};

// The name of the temporary file a rewrite of the journal at `path` writes.
std::string journalRewritePath(const std::string& path);
