// The one way a store operation runs: a connection of the current connection
// mode is opened, the operation's statements are prepared, bound and run on
// it, the connection is released on every path, and a database error that
// ends the operation is caught and reported. Each operation states only what
// differs: its statements, their parameters, the reading of the rows and its
// result on failure.
//
// The connection modes are the implementations of ConnectionMode: one new
// connection per operation, the kept connection (SQLKeepConnection) and the
// write-behind queue (SQLWriteBehind, db/write_behind.h), chosen in
// currentConnectionMode() by their settings. The writes that write-behind
// queues are records, run through db/store_writes.h; every operation here
// runs when it is called, and in write-behind mode it first waits for what is
// queued, so that it sees every earlier write.
#pragma once

#include <cppconn/connection.h>
#include <cppconn/exception.h>
#include <cppconn/resultset.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <span>
#include <vector>

#include "db/connection.h"
#include "db/settings.h"
#include "db/write_record.h"

// How store operations reach the database.
class ConnectionMode {
 public:
  virtual ~ConnectionMode() = default;
  // Runs `work` on a connection of this mode, released when `work` ends;
  // throws sql::SQLException when the server cannot be reached or refuses, and
  // passes on whatever `work` throws.
  virtual void run(const std::function<void(sql::Connection&)>& work) = 0;
  // Runs `work` now, as one transaction on a connection of this mode (see
  // runInTransaction); throws as run() does.
  virtual void runTransaction(const std::function<void(sql::Connection&)>& work) = 0;
};

// The error of a COMMIT that got no answer: the connection was lost with it
// or gave no answer in time, so the transaction may have been applied or not.
// Its code and state are the connector's (a lost connection, see
// isConnectionGone); its message adds " (the COMMIT was sent; whether it took
// effect is unknown)".
class CommitOutcomeUnknown final : public sql::SQLException {
 public:
  // The connector's error of the COMMIT, with the note added.
  explicit CommitOutcomeUnknown(const sql::SQLException& lost);
  // The same error with its message replaced (a time limit named in it).
  CommitOutcomeUnknown(const std::string& message, const CommitOutcomeUnknown& lost);
};

// Rolls back what was done on a connection since it was made, unless
// committed: the connection leaves autocommit mode meanwhile. The COMMIT, the
// ROLLBACK and the return to autocommit are plain statements, whose failure
// the connector reports (its own commit() and setAutoCommit() do not).
class DbTransaction {
 public:
  // Throws sql::SQLException when no statement can be made on the connection.
  explicit DbTransaction(sql::Connection& connection);
  DbTransaction(const DbTransaction&) = delete;
  DbTransaction& operator=(const DbTransaction&) = delete;
  // Rolls back unless committed; a connection that is gone is left as it is.
  ~DbTransaction();
  // Commits and returns the connection to autocommit mode. Throws
  // CommitOutcomeUnknown when the connection was lost with the COMMIT (the
  // connector does not tell whether it reached the server), and
  // sql::SQLException when the server refused it (nothing was committed).
  // Once the server answered the COMMIT the transaction is committed: a
  // failed return to autocommit after it can only be a connection lost
  // since, which its next use finds, and is not reported.
  void commit();

 private:
  DbPlainStatement statement_;  // made before autocommit is left
  bool committed_ = false;
};

// Sends COMMIT with `statement`, made on the connection of the open
// transaction; throws as DbTransaction::commit does.
void commitTransaction(sql::Statement& statement);

// Runs `work` on `connection` in a DbTransaction: committed when `work`
// returns, rolled back when it throws (the error passed on).
void runInTransaction(sql::Connection& connection, const std::function<void(sql::Connection&)>& work);

// The mode the current settings select: SQLWriteBehind the write-behind
// queue (db/write_behind.h), else SQLKeepConnection the kept connection.
ConnectionMode& currentConnectionMode();

// The kept connection's mode, whatever the settings say.
ConnectionMode& keptConnectionMode();

// The parameters of a statement (DbParam, db/write_record.h), bound by type.
using DbParams = std::initializer_list<DbParam>;

// Binds `params` to the statement's parameters 1, 2, ... in their order.
void bindParams(sql::PreparedStatement& statement, std::span<const DbParam> params);
inline void bindParams(sql::PreparedStatement& statement, DbParams params) {
  bindParams(statement, std::span<const DbParam>(params.begin(), params.size()));
}

class StatementCache;

// What an operation's work has at hand: its connection and its statements.
// With a cache (db/statement_cache.h), update() and query() run statements
// the connection has prepared before, and keep what they prepare.
class StoreSession {
 public:
  explicit StoreSession(sql::Connection& connection, StatementCache* cache = nullptr)
      : connection_(connection), cache_(cache) {}

  // The operation's connection (for transactions and plain statements).
  sql::Connection& connection() const { return connection_; }
  // `statement` prepared on the operation's connection.
  DbStatement prepare(const char* statement) const { return ::prepare(connection_, statement); }
  // Runs the write `statement` with `params`; the number of rows it changed.
  int update(const char* statement, std::span<const DbParam> params) const;
  int update(const char* statement, DbParams params) const {
    return update(statement, std::span<const DbParam>(params.begin(), params.size()));
  }
  // Runs the query `statement` with `params` and returns what `read` makes of
  // its rows; statement and rows are released before this returns.
  template <typename Read>
  auto query(const char* statement, DbParams params, Read&& read) const {
    DbStatement owned;
    sql::PreparedStatement& prepared = statementFor(statement, owned);
    bindParams(prepared, params);
    DbResult rows(prepared.executeQuery());
    return read(*rows);
  }

 private:
  // The cache's statement of `text`, or one prepared now and held by `owned`.
  sql::PreparedStatement& statementFor(const char* text, DbStatement& owned) const;

  sql::Connection& connection_;
  StatementCache* cache_;
};

namespace store_detail {

// How a mode runs the work: ConnectionMode::run or ConnectionMode::runTransaction.
using RunAs = void (ConnectionMode::*)(const std::function<void(sql::Connection&)>&);

template <typename Work, typename OnError>
auto runAs(RunAs how, OnError&& onError, Work&& work) {
  using Result = decltype(work(std::declval<StoreSession&>()));
  if (!databaseReady) {
    if constexpr (std::is_void_v<Result>) {
      onError(notConfiguredError());
      return;
    } else {
      return static_cast<Result>(onError(notConfiguredError()));
    }
  }
  ConnectionMode& mode = currentConnectionMode();
  if constexpr (std::is_void_v<Result>) {
    try {
      (mode.*how)([&](sql::Connection& connection) {
        StoreSession session(connection);
        work(session);
      });
    } catch (const sql::SQLException& error) {
      onError(error);
    }
  } else {
    std::optional<Result> result;
    try {
      (mode.*how)([&](sql::Connection& connection) {
        StoreSession session(connection);
        result.emplace(work(session));
      });
    } catch (const sql::SQLException& error) {
      return static_cast<Result>(onError(error));
    }
    return std::move(*result);
  }
}

}  // namespace store_detail

// Runs `work` (StoreSession& -> R) as one store operation; `onError` is called
// with a database error that ends it, from within the handler (so that it may
// rethrow), and its value is the operation's result.
template <typename Work, typename OnError>
auto runStoreOperationOr(OnError&& onError, Work&& work) {
  return store_detail::runAs(&ConnectionMode::run, std::forward<OnError>(onError), std::forward<Work>(work));
}

// Runs `work` as one store operation in one transaction: all its statements
// are committed together, or none is. A database error that ends it is
// reported on the console (reportSqlError) and the result is `onFailure`.
template <typename Result, typename Work>
Result runStoreTransaction(Result onFailure, Work&& work) {
  return store_detail::runAs(
      &ConnectionMode::runTransaction,
      [&](const sql::SQLException& error) -> Result {
        reportSqlError(error);
        return std::move(onFailure);
      },
      [&](StoreSession& session) -> Result { return work(session); });
}

// Runs `work` as one store operation; a database error that ends it is
// reported on the console (reportSqlError) and the result is `onFailure`.
template <typename Result, typename Work>
Result runStoreOperation(Result onFailure, Work&& work) {
  return runStoreOperationOr(
      [&](const sql::SQLException& error) -> Result {
        reportSqlError(error);
        return std::move(onFailure);
      },
      [&](StoreSession& session) -> Result { return work(session); });
}

// The same for work without a result: nothing more happens on failure.
template <typename Work>
void runStoreOperation(Work&& work) {
  runStoreOperationOr([](const sql::SQLException& error) { reportSqlError(error); },
                      [&](StoreSession& session) { work(session); });
}
