// The write-behind queue on a server of its own, which the cases shut down
// and start again: writes are stored in the order they were made, several
// waiting ones in one transaction, kept and tried again through an outage,
// never dropped by a full queue; a refused one takes no other with it; a stop
// waits a bounded time and names what it could not store. What reads waits
// for the queue, and fails at once while the database is away. The writes are
// ledger lines, whose rows keep the order they were stored in, and kill
// counters, whose writes share statements.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "db/ledger_store.h"
#include "db/settings.h"
#include "db/store_operation.h"
#include "db/write_behind.h"
#include "db/write_worker.h"
#include "frame/plugin_reset.h"
#include "output/transcript.h"
#include "private_server.h"

namespace {

using Lines = std::vector<std::string>;

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

class WriteBehind : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_) {
      try {
        server_ = std::make_unique<PrivateServer>();
      } catch (const std::exception& error) {
        FAIL() << error.what();
      }
    }
    database_ = server_->settings();
    sim::runSql(database_, "DROP TABLE IF EXISTS vexa_ledger");
    sim::runSql(
        database_,
        "CREATE TABLE vexa_ledger (id BIGINT NOT NULL PRIMARY KEY AUTO_INCREMENT, logged_at DATETIME, "
        "charfile VARCHAR(255), charname VARCHAR(255), kind VARCHAR(32), credits BIGINT, xp BIGINT, "
        "detail VARCHAR(255))");
    sim::runSql(database_, "DROP TABLE IF EXISTS vexa_applied_writes");
    sim::runSql(database_,
                "CREATE TABLE vexa_applied_writes (server VARCHAR(255) NOT NULL PRIMARY KEY, "
                "sequence BIGINT UNSIGNED NOT NULL DEFAULT 0)");
    SQLServerIP = database_.host;
    SQLServerPort = database_.port;
    SQLServerUser = database_.user;
    SQLServerPass = database_.password;
    SQLServerDatabase = database_.schema;
    databaseReady = true;
    SQLWriteBehind = true;
    from_ = sim::transcript().consoleText().size();
  }

  void TearDown() override {
    if (!server_) return;
    if (!server_->running()) server_->resume();
    writeBehindStopTime = std::chrono::milliseconds(10000);
    resetPluginKeepingGameData();
  }

  // The console since the case began.
  std::string console() const { return sim::transcript().consoleText().substr(from_); }
  // The values of the table in the order they were stored.
  Lines entries() const {
    return sim::runSql(database_, "SELECT xp FROM " + database_.schema + ".vexa_ledger ORDER BY id");
  }

  // Entries 1 to `count` written to `worker`, entry N as the write of sequence N.
  static void writeEntries(WriteWorker& worker, uint64_t count) {
    for (uint64_t sequence = 1; sequence <= count; ++sequence)
      worker.write({WriteKind::ledgerLines,
                    {std::string("2027-01-01 00:00:00"), std::string("e"), std::string("E"),
                     std::string("test"), int64_t{0}, static_cast<int64_t>(sequence), std::string()},
                    WriteAbout{},
                    sequence});
  }

  static void queueEntry(int v) {
    EXPECT_EQ(addLedgerLine("e", "E", "test", 0, v, ""), WriteOutcome::queued);
  }
  // A read through the store: the number of rows, or -1 on a database error.
  static int countEntries() {
    return runStoreOperation(-1, [](StoreSession& db) {
      return db.query("SELECT COUNT(*) AS c FROM vexa_ledger", {},
                      [](sql::ResultSet& rows) { return rows.next() ? rows.getInt("c") : -2; });
    });
  }

  // The kill counters' table, empty, and no mark of applied writes; with a trigger that refuses the row of
  // character "boom".
  void freshKills() const {
    sim::runSql(database_, "DELETE FROM vexa_applied_writes");
    sim::runSql(database_, "DROP TABLE IF EXISTS mp_kills");
    sim::runSql(
        database_,
        "CREATE TABLE mp_kills (charfile VARCHAR(255) NOT NULL, pve INT NOT NULL DEFAULT 0, pvp INT "
        "NOT NULL DEFAULT 0, pvp_deaths INT NOT NULL DEFAULT 0, pve_deaths INT NOT NULL DEFAULT 0, xp "
        "BIGINT NOT NULL DEFAULT 0, UNIQUE KEY (charfile)) COLLATE=utf8mb4_bin");
    sim::runSql(database_,
                "CREATE TRIGGER refuse_boom_kills BEFORE INSERT ON mp_kills FOR EACH ROW IF NEW.charfile = "
                "'boom' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused boom'; END IF");
  }
  Lines kills() const {
    return sim::runSql(database_, "SELECT * FROM " + database_.schema + ".mp_kills ORDER BY charfile");
  }

  // Stores `writes` with a worker of `batchLimit` writes per transaction,
  // all queued before it takes the first (it waits in a read meanwhile);
  // returns its reports but that of the read.
  static std::vector<WorkerReport> storeAtOnce(const std::vector<WriteRecord>& writes,
                                               std::size_t batchLimit) {
    WriteWorker worker(currentConnectionSettings(), writes.size() + 2, "test server", batchLimit);
    std::promise<void> queued;
    worker.read(
        [ready = queued.get_future().share()](StoreSession&) {
          ready.wait();
          return std::function<void()>();
        },
        "a wait");
    uint64_t sequence = 0;
    for (WriteRecord record : writes) {
      record.sequence = ++sequence;
      worker.write(std::move(record));
    }
    queued.set_value();
    EXPECT_TRUE(worker.settle());
    std::vector<WorkerReport> reports = worker.takeReports();
    std::erase_if(reports,
                  [](const WorkerReport& report) { return report.kind == WorkerReport::Kind::readDone; });
    return reports;
  }

  static std::unique_ptr<PrivateServer> server_;
  sim::DbSettings database_;
  std::size_t from_ = 0;
};

std::unique_ptr<PrivateServer> WriteBehind::server_;

TEST_F(WriteBehind, WritesAreStoredInTheirOrderAndAReadSeesThemAll) {
  for (int v = 1; v <= 200; ++v) queueEntry(v);
  // The read waits for everything queued before it.
  EXPECT_EQ(countEntries(), 200);
  const Lines stored = entries();
  ASSERT_EQ(stored.size(), 200u);
  for (int v = 1; v <= 200; ++v) ASSERT_EQ(stored[v - 1], std::to_string(v));
  EXPECT_EQ(queuedStoreOperations(), 0u);
  EXPECT_EQ(occurrences(console(), "SQLException"), 0);
}

TEST_F(WriteBehind, NothingIsLostThroughAnOutage) {
  queueEntry(1);
  settleWriteBehind();
  server_->halt();
  for (int v = 2; v <= 6; ++v) queueEntry(v);
  settleWriteBehind();  // returns once the worker has found the database away
  EXPECT_TRUE(writeBehindWaitsForDatabase());
  EXPECT_EQ(occurrences(console(), "VEXA: the database does not answer ("), 1);
  // A read cannot wait for the queue: it fails at once, as in the other modes.
  EXPECT_EQ(countEntries(), -1);
  EXPECT_EQ(occurrences(console(), "SQLException: "), 1);
  queueEntry(7);

  server_->resume();
  EXPECT_EQ(countEntries(), 7);
  EXPECT_EQ(entries(), (Lines{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_FALSE(writeBehindWaitsForDatabase());
  settleWriteBehind();
  EXPECT_EQ(occurrences(console(), "VEXA: the database answers again; the write queue goes on ("), 1);
  EXPECT_EQ(occurrences(console(), "VEXA: the database does not answer ("), 1);
}

TEST_F(WriteBehind, AFullQueueMakesTheNextWriteWaitAndDropsNothing) {
  SQLWriteQueueLimit = 3;
  server_->halt();
  for (int v = 1; v <= 3; ++v) queueEntry(v);
  std::thread comeBack([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server_->resume();
  });
  queueEntry(4);  // waits until the worker has stored one
  queueEntry(5);
  comeBack.join();
  settleWriteBehind();
  EXPECT_EQ(entries(), (Lines{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(occurrences(console(),
                        "VEXA: the write queue is full (3 operations); the server waits for the database\n"),
            1);
}

// Writes that wait together are committed together.
TEST_F(WriteBehind, WaitingWritesAreCommittedInFewTransactions) {
  queueEntry(0);
  settleWriteBehind();
  server_->halt();
  for (int v = 1; v <= 50; ++v) queueEntry(v);
  settleWriteBehind();  // the worker has found the database away
  server_->resume();
  settleWriteBehind();
  EXPECT_EQ(entries().size(), 51u);
  EXPECT_EQ(writeBehindWritesCommitted(), 51u);
  // One for the first, one or two for the fifty that waited.
  EXPECT_LE(writeBehindCommits(), 3u);
}

TEST_F(WriteBehind, AWriteTheServerRefusesIsReportedAndTheQueueGoesOn) {
  sim::runSql(database_,
              "CREATE TRIGGER refuse_boom BEFORE INSERT ON vexa_ledger FOR EACH ROW IF NEW.detail = 'boom' "
              "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused boom'; END IF");
  server_->halt();
  queueEntry(1);
  // Nine rows: the first statement writes eight, the second is refused.
  std::vector<LedgerRow> rows(9, LedgerRow{"e", "E", "test", 0, 2, ""});
  rows.back().detail = "boom";
  EXPECT_EQ(addLedgerLines(rows), WriteOutcome::queued);
  queueEntry(4);
  // All three wait, and are tried as one batch when the server is back.
  settleWriteBehind();
  server_->resume();
  settleWriteBehind();
  // The refused write is one transaction: its first statement is not kept;
  // the others of its batch are.
  EXPECT_EQ(entries(), (Lines{"1", "4"}));
  EXPECT_EQ(occurrences(console(), "SQLException: refused boom"), 1);
  EXPECT_EQ(occurrences(console(), "VEXA: the database refused ledger lines; it is not stored\n"), 1);
}

// Writes of one kind share a statement only where that leaves the rows as
// the writes one by one do: the same counters, gains, losses and sets of a few
// characters (two of them one row, as the table's collation compares them),
// stored in batches and then one per transaction, give the same table.
TEST_F(WriteBehind, WritesSharingAStatementLeaveTheRowsAsOneByOne) {
  const std::string characters[] = {"a", "b", "a ", "c"};
  std::vector<WriteRecord> writes;
  uint32_t random = 7;
  for (int i = 0; i < 150; ++i) {
    random = random * 1103515245u + 12345u;
    const std::string& charfile = characters[(random >> 8) % 4];
    const int32_t amount = static_cast<int32_t>((random >> 12) % 50);
    switch ((random >> 16) % 6) {
      case 0:
        writes.push_back({WriteKind::pveKill, {charfile}, {}});
        break;
      case 1:
        writes.push_back({WriteKind::pvpDeath, {charfile}, {}});
        break;
      case 2:
        writes.push_back({WriteKind::xpLoss, {charfile, amount}, {}});
        break;
      case 3:
        writes.push_back({WriteKind::xpSet, {charfile, int64_t{amount}}, {}});
        break;
      default:
        writes.push_back({WriteKind::xpGain, {charfile, amount}, {}});
        break;
    }
  }
  freshKills();
  EXPECT_TRUE(storeAtOnce(writes, 1).empty());
  const Lines oneByOne = kills();
  ASSERT_EQ(oneByOne.size(), 3u);
  freshKills();
  EXPECT_TRUE(storeAtOnce(writes, WriteWorker::kBatchLimit).empty());
  EXPECT_EQ(kills(), oneByOne);
}

// A write refused in a statement it shares with others is refused alone.
TEST_F(WriteBehind, ARefusedWriteOfASharedStatementIsRefusedAlone) {
  freshKills();
  std::vector<WriteRecord> writes;
  for (const char* charfile : {"a", "b", "boom", "c"})
    writes.push_back({WriteKind::xpGain, {std::string(charfile), int32_t{5}}, aboutCharacter(charfile)});
  const std::vector<WorkerReport> reports = storeAtOnce(writes, WriteWorker::kBatchLimit);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, WorkerReport::Kind::refused);
  EXPECT_EQ(reports[0].record.about.charfile, "boom");
  EXPECT_EQ(reports[0].message, "refused boom");
  EXPECT_EQ(kills(), (Lines{"a | 0 | 0 | 0 | 0 | 5", "b | 0 | 0 | 0 | 0 | 5", "c | 0 | 0 | 0 | 0 | 5"}));
}

// The writes a commit stored while its answer was lost are found by the mark
// the same transaction wrote: a worker reads it on each new connection and
// does not store them again.
TEST_F(WriteBehind, WritesTheDatabaseHoldsAppliedAreNotAppliedAgain) {
  // As if the commit of the first three had gone through unanswered.
  sim::runSql(database_, "INSERT INTO vexa_applied_writes VALUES ('test server', 3)");
  WriteWorker worker(currentConnectionSettings(), 100, "test server");
  writeEntries(worker, 5);
  EXPECT_TRUE(worker.settle());
  EXPECT_EQ(entries(), (Lines{"4", "5"}));
  EXPECT_EQ(worker.appliedSequence(), 5u);
  EXPECT_EQ(worker.writesCommitted(), 2u);
  EXPECT_EQ(sim::runSql(database_, "SELECT server, sequence FROM vexa_applied_writes"),
            (Lines{"test server | 5"}));
  // The skipped ones are told, in one report or one per batch they were in.
  std::size_t skipped = 0;
  for (const WorkerReport& report : worker.takeReports()) {
    EXPECT_EQ(report.kind, WorkerReport::Kind::skipped);
    skipped += report.waiting;
  }
  EXPECT_EQ(skipped, 3u);
}

// A commit whose answer was lost may still be under way on the server when
// the worker's next connection reads the mark: the read waits for it, and
// the writes it holds are not stored a second time.
TEST_F(WriteBehind, TheMarkIsReadOnlyOnceACommitUnderWayHasEnded) {
  sim::runSql(database_, "INSERT INTO vexa_applied_writes VALUES ('test server', 0)");
  // The lost commit: writes 1 and 2 and their mark, not yet committed.
  std::unique_ptr<sql::Connection> earlier = openConnection(currentConnectionSettings());
  std::unique_ptr<sql::Statement> statement(earlier->createStatement());
  statement->execute("SET autocommit = 0");
  for (int entry = 1; entry <= 2; ++entry)
    statement->execute(
        "INSERT INTO vexa_ledger (logged_at, charfile, charname, kind, credits, xp, detail) "
        "VALUES ('2027-01-01 00:00:00', 'e', 'E', 'test', 0, " +
        std::to_string(entry) + ", '')");
  statement->execute("UPDATE vexa_applied_writes SET sequence = 2 WHERE server = 'test server'");
  std::thread committing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    statement->execute("COMMIT");
  });
  WriteWorker worker(currentConnectionSettings(), 100, "test server");
  writeEntries(worker, 3);
  EXPECT_TRUE(worker.settle());
  committing.join();
  EXPECT_EQ(entries(), (Lines{"1", "2", "3"}));
  EXPECT_EQ(worker.writesCommitted(), 1u);
}

// Every write is numbered above what the database holds applied, also after a
// restart of the queue.
TEST_F(WriteBehind, NewWritesAreNumberedAboveTheAppliedMark) {
  queueEntry(1);
  settleWriteBehind();
  const uint64_t first = lastQueuedSequence();
  EXPECT_EQ(appliedSequence(), first);
  stopWriteBehind();
  const uint64_t later = first + 1000000000;
  noteAppliedSequence(later);
  queueEntry(2);
  EXPECT_EQ(lastQueuedSequence(), later + 1);
  settleWriteBehind();
  EXPECT_EQ(entries(), (Lines{"1", "2"}));
}

// A database of an older schema keeps no marks: the writes are stored all the
// same, and the console says what that risks.
TEST_F(WriteBehind, WithoutTheMarksTableWritesAreStoredAndTheRiskIsNamed) {
  sim::runSql(database_, "DROP TABLE vexa_applied_writes");
  queueEntry(1);
  queueEntry(2);
  settleWriteBehind();
  EXPECT_EQ(entries(), (Lines{"1", "2"}));
  EXPECT_EQ(occurrences(console(), "VEXA: the database keeps no marks of applied writes ("), 1);
  EXPECT_EQ(occurrences(console(), "SQLException"), 0);
}

TEST_F(WriteBehind, AStopWaitsABoundedTimeAndNamesWhatItCouldNotStore) {
  queueEntry(1);
  settleWriteBehind();
  server_->halt();
  queueEntry(2);
  queueEntry(3);
  writeBehindStopTime = std::chrono::milliseconds(300);
  stopWriteBehind();
  EXPECT_EQ(occurrences(console(),
                        "VEXA: 2 writes of the write queue could not be stored before the stop: ledger lines "
                        "(2: E 5 XP)\n"),
            1);
  EXPECT_EQ(queuedStoreOperations(), 0u);

  // With the database there, a stop writes everything first.
  server_->resume();
  queueEntry(4);
  queueEntry(5);
  stopWriteBehind();
  EXPECT_EQ(entries(), (Lines{"1", "4", "5"}));
  EXPECT_EQ(occurrences(console(), "could not be stored"), 1);
}

}  // namespace
