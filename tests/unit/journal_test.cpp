// The journal on disk: records of every size read back after a reopening; a
// torn or corrupt tail is reported and cut, the records before it survive and
// the next append follows them; a rewrite replaces the records at once.
#include "util/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "scratch_dir.h"

using testing_support::readFile;
using testing_support::ScratchDir;

namespace {

// `size` bytes of every value, the same for the same seed.
std::string recordOf(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined for any seed; seed 0
  // still starts from state 1.
  uint32_t state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat quickly: its lowest
    // byte would cycle after at most 256 steps.
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Adds the header to each payload, so an empty record still counts 8 bytes. Frames lie back to
// back, which makes this sum the offset where the next record starts as well.
uint64_t framesSize(const std::vector<std::string>& records) {
  uint64_t size = 0;
  for (const std::string& record : records) size += journalFrameSize(record.size());
  return size;
}

// A journal file in a folder of its own.
class JournalTest : public testing::Test {
 protected:
  JournalOpening open() const { return Journal::open(path_); }
  std::string bytes() const { return readFile(path_); }
  void setBytes(const std::string& bytes) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
  }
  // A journal of `records`, closed again; its bytes.
  std::string writeJournal(const std::vector<std::string>& records) const {
    // Without the removal, records of an earlier call would stay in front of the new ones. A file
    // that does not exist is no error here.
    std::filesystem::remove(path_);
    JournalOpening opening = open();
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function with a
    // result.
    EXPECT_TRUE(opening.journal && opening.journal->append(records));
    // The bytes are read before `opening` is destroyed, so append must already have handed them to
    // the system.
    return bytes();
  }

  ScratchDir dir_;
  // Must stay declared after dir_, because members are initialised in declaration order and this
  // one uses dir_.
  std::string path_ = (dir_.path() / "writes.journal").string();
};

}  // namespace

TEST_F(JournalTest, RecordsOfEverySizeReadBackInOrderAfterReopening) {
  // Ten records, empty ones among them in both halves. The last holds a carriage return, a line
  // feed and 0x1A, which a file opened in text mode on Windows would alter or take as its end.
  const std::vector<std::string> records = {
      recordOf(0, 1),    recordOf(1, 2), recordOf(7, 3),          recordOf(8, 4), recordOf(255, 5),
      recordOf(4096, 6), recordOf(0, 7), recordOf(100 * 1024, 8), recordOf(3, 9), "\r\n\x1A text"};
  {
    JournalOpening opening = open();
    ASSERT_TRUE(opening.journal) << opening.error;
    EXPECT_TRUE(opening.records.empty());
    EXPECT_FALSE(opening.cutTail);
    EXPECT_TRUE(std::filesystem::exists(path_));
    Journal& journal = *opening.journal;
    // Half one by one, the rest as one batch.
    for (std::size_t i = 0; i < records.size() / 2; ++i) ASSERT_TRUE(journal.append(records[i]));
    ASSERT_TRUE(journal.append(std::span(records).subspan(records.size() / 2)));
    // An empty batch succeeds and adds nothing, as the counts below confirm.
    ASSERT_TRUE(journal.append(std::span<const std::string>()));
    ASSERT_TRUE(journal.sync());
    EXPECT_EQ(journal.recordCount(), records.size());
    EXPECT_EQ(journal.sizeBytes(), framesSize(records));
    // The payloads come to 106778 bytes and the ten headers to 80, so the file holds 106858 while
    // the journal is still open.
    EXPECT_EQ(std::filesystem::file_size(path_), framesSize(records));
  }
  JournalOpening reopened = open();
  ASSERT_TRUE(reopened.journal) << reopened.error;
  EXPECT_EQ(reopened.records, records);
  EXPECT_FALSE(reopened.cutTail);
  EXPECT_EQ(reopened.journal->recordCount(), records.size());
  EXPECT_EQ(reopened.journal->sizeBytes(), framesSize(records));
}

TEST_F(JournalTest, ATornLastRecordIsCutAndTheNextAppendFollowsTheRecordsBefore) {
  const std::vector<std::string> kept = {"first", recordOf(300, 1)};
  const std::vector<std::string> all = {kept[0], kept[1], recordOf(40, 2)};
  const std::string whole = writeJournal(all);
  const uint64_t lastStart = framesSize(kept);
  // The kept frames take 13 + 308 = 321 bytes and the last one 48, so the cut runs from 321 to
  // 368. At 328 seven bytes are left and the header is incomplete; at 329 the header is whole and
  // only the payload is missing.
  for (std::size_t cut = lastStart; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    setBytes(whole.substr(0, cut));
    {
      JournalOpening opening = open();
      ASSERT_TRUE(opening.journal) << opening.error;
      EXPECT_EQ(opening.records, kept);
      if (cut == lastStart) {
        EXPECT_FALSE(opening.cutTail);  // no more than whole records
      } else {
        const uint64_t torn = cut - lastStart;
        const JournalFrameProblem problem = torn < kJournalFrameHeaderSize
                                                ? JournalFrameProblem::headerPastEnd
                                                : JournalFrameProblem::payloadPastEnd;
        EXPECT_EQ(opening.cutTail, (JournalTail{lastStart, torn, problem}));
      }
      // Checked before any append: opening itself shortens the file, not the next write.
      EXPECT_EQ(std::filesystem::file_size(path_), lastStart);
      EXPECT_EQ(opening.journal->sizeBytes(), lastStart);
      EXPECT_EQ(opening.journal->recordCount(), kept.size());
      ASSERT_TRUE(opening.journal->append("after"));
    }
    JournalOpening reopened = open();
    // Had torn bytes stayed in the file, "after" would sit behind them and be lost with the tail.
    EXPECT_EQ(reopened.records, (std::vector<std::string>{kept[0], kept[1], "after"}));
    EXPECT_FALSE(reopened.cutTail);
  }
}

TEST_F(JournalTest, ACorruptRecordIsCutWithEverythingAfterIt) {
  const std::vector<std::string> all = {"first", "the middle record", "last"};
  const std::string whole = writeJournal(all);
  // The first frame is 8 + 5 = 13 bytes, so the middle one starts at 13 and its 17 byte payload
  // ends at 38. The tail is reported from 13 with 37 of the 50 bytes, including the intact record
  // "last", since each frame is found only through the length of the one before.
  const uint64_t middle = journalFrameSize(all[0].size());
  static const struct {
    const char* what;
    std::size_t at;  // in the middle record's frame
    int mask;
    JournalFrameProblem problem;
  } cases[] = {
      {"checksum, first byte", 0, 0x01, JournalFrameProblem::checksumMismatch},
      {"checksum, last byte", 3, 0x80, JournalFrameProblem::checksumMismatch},
      {"length one shorter", 4, 0x01, JournalFrameProblem::checksumMismatch},
      {"length far too long", 7, 0x80, JournalFrameProblem::payloadPastEnd},
      {"payload, first byte", 8, 0x20, JournalFrameProblem::checksumMismatch},
      {"payload, last byte", 8 + 16, 0x01, JournalFrameProblem::checksumMismatch},
  };
  // The length is little-endian. Flipping bit 0 at offset 4 turns 17 into 16, which still fits and
  // fails on the checksum; flipping the top bit at offset 7 gives a length far beyond the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = whole;
    changed[middle + c.at] = static_cast<char>(changed[middle + c.at] ^ c.mask);
    setBytes(changed);
    JournalOpening opening = open();
    ASSERT_TRUE(opening.journal) << opening.error;
    EXPECT_EQ(opening.records, std::vector<std::string>{"first"});
    EXPECT_EQ(opening.cutTail, (JournalTail{middle, whole.size() - middle, c.problem}));
    EXPECT_EQ(std::filesystem::file_size(path_), middle);
  }
  // Zeros after the last record, as a crash of the system can leave them.
  setBytes(whole + std::string(16, '\0'));
  // Eight zero bytes read as a header with length 0 and checksum 0, but the checksum of an empty
  // record is not 0, so zeros never pass as empty records.
  JournalOpening opening = open();
  EXPECT_EQ(opening.records, all);
  EXPECT_EQ(opening.cutTail, (JournalTail{whole.size(), 16, JournalFrameProblem::checksumMismatch}));
}

TEST_F(JournalTest, ARewriteReplacesTheRecordsAndAppendsFollowTheNewOnes) {
  // A Windows path relative to the working directory, as the plugin names it.
  std::filesystem::create_directories(dir_.path() / "store");
  testing_support::WorkingDirectory cwd(dir_.path());
  const std::string path = ".\\store\\writes.journal";
  {
    JournalOpening opening = Journal::open(path);
    ASSERT_TRUE(opening.journal) << opening.error;
    Journal& journal = *opening.journal;
    ASSERT_TRUE(journal.append(std::vector<std::string>{"A", "B", "C"}));
    const std::vector<std::string> newer = {"D", recordOf(5000, 1)};
    ASSERT_TRUE(journal.rewrite(newer));
    EXPECT_EQ(journal.recordCount(), 2u);
    EXPECT_EQ(journal.sizeBytes(), framesSize(newer));
    // This append must reach the file that replaced the old one. Written to the replaced file, "F"
    // would be absent after the reopening.
    ASSERT_TRUE(journal.append("F"));
  }
  JournalOpening reopened = Journal::open(path);
  ASSERT_TRUE(reopened.journal) << reopened.error;
  EXPECT_EQ(reopened.records, (std::vector<std::string>{"D", recordOf(5000, 1), "F"}));
  EXPECT_FALSE(reopened.cutTail);
  // Nothing but the journal is left in its folder; an empty rewrite empties it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "store"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"writes.journal"});
  ASSERT_TRUE(reopened.journal->rewrite({}));
  EXPECT_EQ(reopened.journal->recordCount(), 0u);
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "store" / "writes.journal"), 0u);
}

TEST_F(JournalTest, AClearedJournalHoldsNothingAndTakesAppendsAgain) {
  const std::string path = (dir_.path() / "cleared.journal").string();
  {
    JournalOpening opening = Journal::open(path);
    ASSERT_TRUE(opening.journal) << opening.error;
    ASSERT_TRUE(opening.journal->append(std::vector<std::string>{"A", "B", "C"}));
    ASSERT_TRUE(opening.journal->clear());
    EXPECT_EQ(opening.journal->recordCount(), 0u);
    EXPECT_EQ(opening.journal->sizeBytes(), 0u);
    // The three cleared frames took 27 bytes. An append that went on at offset 27 would leave a
    // gap of zeros at the start, and the reopening would then find no record at all.
    ASSERT_TRUE(opening.journal->append("D"));
  }
  JournalOpening reopened = Journal::open(path);
  ASSERT_TRUE(reopened.journal) << reopened.error;
  EXPECT_EQ(reopened.records, std::vector<std::string>{"D"});
  EXPECT_FALSE(reopened.cutTail);
}

TEST_F(JournalTest, ARewriteThatNeverFinishedLeavesTheOldRecords) {
  writeJournal({"old one", "old two"});
  // A crash before the rename: the new file is whole, or cut short.
  std::string newer;
  appendJournalFrame(newer, "new");
  // The leftover is thrown away even when it is whole: until the rename, the old records are the
  // valid ones. The second one, 5 bytes, is shorter than a header.
  for (const std::string& left : {newer, newer.substr(0, 5)}) {
    // The temporary stream is closed at the end of this statement, so its bytes are in the file
    // before the journal opens.
    std::ofstream(journalRewritePath(path_), std::ios::binary) << left;
    JournalOpening opening = open();
    ASSERT_TRUE(opening.journal) << opening.error;
    EXPECT_EQ(opening.records, (std::vector<std::string>{"old one", "old two"}));
    EXPECT_FALSE(std::filesystem::exists(journalRewritePath(path_)));
  }
}

TEST_F(JournalTest, AFolderIsNoJournal) {
  std::filesystem::create_directories(path_);
  JournalOpening opening = open();
  EXPECT_FALSE(opening.journal);
  EXPECT_EQ(opening.error, "cannot open " + path_);
}

#ifndef _WIN32
// The system takes part of a record and refuses the rest (here: the file size
// limit, which makes write(2) write up to it and then fail).
TEST_F(JournalTest, AnAppendTheSystemTakesOnlyPartOfLeavesNoneOfIt) {
  writeJournal({"kept"});
  JournalOpening opening = open();
  ASSERT_TRUE(opening.journal) << opening.error;
  Journal& journal = *opening.journal;
  const uint64_t before = journal.sizeBytes();

  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; ignored, it lets write fail with an error instead.
  void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit changes, so it can be raised again without privileges. "kept" takes 12
  // bytes and the limit is 32, so of the 108 byte frame the header and 12 payload bytes fit.
  limited.rlim_cur = before + 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked only after limit and handler are restored, so a failed check
  // cannot leave them in force for later tests.
  const bool appended = journal.append(recordOf(100, 1));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_FALSE(appended);
  EXPECT_EQ(std::filesystem::file_size(path_), before);
  EXPECT_EQ(journal.sizeBytes(), before);
  // The same open journal stays usable after the failure, and its next frame starts where the
  // partial one was removed.
  ASSERT_TRUE(journal.append("next"));
  JournalOpening reopened = open();
  EXPECT_EQ(reopened.records, (std::vector<std::string>{"kept", "next"}));
  EXPECT_FALSE(reopened.cutTail);
}
#endif
