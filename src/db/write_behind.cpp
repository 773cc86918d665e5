// A stand-in until the worker exists: writes run at once on the current
// connection mode, reads finish at once and their continuations wait for
// runWriteBehindResults().
#include "db/write_behind.h"

#include <vector>

#include "db/settings.h"
#include "db/store_operation.h"

namespace {
std::vector<std::function<void()>> pending;
}

bool writeBehindActive() {
  return SQLWriteBehind;
}

void queueWrite(std::function<void(StoreSession&)> work, bool transaction, const char*) {
  if (transaction)
    runStoreTransaction(false, [&](StoreSession& db) {
      work(db);
      return true;
    });
  else
    runStoreOperation([&](StoreSession& db) { work(db); });
}

void queueRead(std::function<std::function<void()>(StoreSession&)> read, const char*) {
  std::function<void()> next =
      runStoreOperation(std::function<void()>(), [&](StoreSession& db) { return read(db); });
  if (next) pending.push_back(std::move(next));
}

void runWriteBehindResults() {
  std::vector<std::function<void()>> now;
  now.swap(pending);
  for (auto& next : now) next();
}

void settleWriteBehind() {
  runWriteBehindResults();
}

std::size_t queuedStoreOperations() {
  return 0;
}

void stopWriteBehind() {
  runWriteBehindResults();
}
