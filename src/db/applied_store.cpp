#include "db/applied_store.h"

#include "db/store_operation.h"

namespace {

namespace statements {
// A locking read: a transaction that changed the mark and has not ended yet
// (a commit whose answer was lost, still under way on the server) is waited
// for, where a plain read would give the mark from before it.
constexpr const char* kRead = "SELECT sequence FROM vexa_applied_writes WHERE server = ? LOCK IN SHARE MODE";
constexpr const char* kMark =
    "INSERT INTO vexa_applied_writes (server, sequence) VALUES (?, ?) "
    "ON DUPLICATE KEY UPDATE sequence = GREATEST(sequence, VALUES(sequence))";
}  // namespace statements

}  // namespace

uint64_t readAppliedSequenceIn(const StoreSession& db, const std::string& server) {
  return db.query(statements::kRead, {server}, [](sql::ResultSet& rows) {
    return rows.next() ? static_cast<uint64_t>(rows.getInt64("sequence")) : uint64_t{0};
  });
}

StoreRead<uint64_t> readAppliedSequence(const std::string& server) {
  return runStoreOperationOr(
      [](const sql::SQLException&) { return StoreRead<uint64_t>(); },
      [&](StoreSession& db) { return StoreRead<uint64_t>(readAppliedSequenceIn(db, server)); });
}

bool isMissingAppliedTable(int errorCode) {
  return errorCode == 1146;  // ER_NO_SUCH_TABLE
}

void markAppliedIn(const StoreSession& db, const std::string& server, uint64_t sequence) {
  db.update(statements::kMark, {server, static_cast<int64_t>(sequence)});
}
