/*
 * Times one constant read run as a store operation; on failure the error callback keeps the masked
 * message and answers false, and the elapsed time is still set.
 */
#include "db/database_ping.h"

#include "db/secret_mask.h"
#include "db/store_operation.h"
#include "platform/os.h"

DatabasePing pingDatabase() {
  DatabasePing ping;
  const int64_t start = os::monotonicNanos();
  ping.answered = runStoreOperationOr(
      [&](const sql::SQLException& error) {
        ping.error = withoutSecret(error);
        return false;
      },
      [](StoreSession& session) {
        return session.query("SELECT 1", {}, [](sql::ResultSet& rows) { return rows.next(); });
      });
  ping.roundTripNanos = os::monotonicNanos() - start;
  return ping;
}
