/*
 * Runs parameterised statements and transactions on a MySQL connection. An update takes its
 * prepared statement from the session's cache, or prepares one for that call, then binds the
 * parameters and executes it. A transaction turns autocommit off, runs the caller's work and
 * commits; leaving it without a successful commit attempts a rollback. A connection lost during
 * COMMIT gets its own exception type, since the work may or may not have been stored.
 */
#include "db/store_operation.h"

#include <cppconn/prepared_statement.h>
#include <cppconn/statement.h>

#include <string>

#include "db/kept_connection.h"
#include "db/statement_cache.h"

namespace {

constexpr const char* kUnknownOutcome = " (the COMMIT was sent; whether it took effect is unknown)";

// Binds one parameter at `index` by its type.
struct Binder {
  sql::PreparedStatement& statement;
  unsigned int index;
  void operator()(const std::string& value) const { statement.setString(index, value); }
  void operator()(int32_t value) const { statement.setInt(index, value); }
  void operator()(uint32_t value) const { statement.setUInt(index, value); }
  void operator()(int64_t value) const { statement.setInt64(index, value); }
  void operator()(double value) const { statement.setDouble(index, value); }
};

}  // namespace

// Parameters count from 1 in list order: {7, "a"} binds 7 to the first placeholder and "a" to the
// second.
void bindParams(sql::PreparedStatement& statement, std::span<const DbParam> params) {
  unsigned int index = 1;
  for (const DbParam& param : params) std::visit(Binder{statement, index++}, param);
}

// With a cache, `owned` stays empty; without one it holds the statement, so it must outlive the
// returned reference.
sql::PreparedStatement& StoreSession::statementFor(const char* text, DbStatement& owned) const {
  if (cache_) return cache_->prepared(connection_, text);
  owned = prepare(text);
  return *owned;
}

int StoreSession::update(const char* statement, std::span<const DbParam> params) const {
  DbStatement owned;
  sql::PreparedStatement& prepared = statementFor(statement, owned);
  bindParams(prepared, params);
  return prepared.executeUpdate();
}

CommitOutcomeUnknown::CommitOutcomeUnknown(const sql::SQLException& lost)
    : sql::SQLException(std::string(lost.what()) + kUnknownOutcome, lost.getSQLState(), lost.getErrorCode()) {
}

// Replaces the whole text, without adding the suffix again, but keeps the SQL state and error
// code.
CommitOutcomeUnknown::CommitOutcomeUnknown(const std::string& message, const CommitOutcomeUnknown& lost)
    : sql::SQLException(message, lost.getSQLState(), lost.getErrorCode()) {}

DbTransaction::DbTransaction(sql::Connection& connection) : statement_(connection.createStatement()) {
  connection.setAutoCommit(false);
}

DbTransaction::~DbTransaction() {
  if (committed_) return;
  try {
    statement_->execute("ROLLBACK");
  } catch (const sql::SQLException&) {
    // The connection is gone; the server drops the open transaction.
  }
}

void commitTransaction(sql::Statement& statement) {
  try {
    statement.execute("COMMIT");
  } catch (const sql::SQLException& error) {
    // Whatever the lost connection's error, the connector does not say
    // whether the COMMIT reached the server before it was lost.
    if (isConnectionGone(error)) throw CommitOutcomeUnknown(error);
    throw;
  }
}

void DbTransaction::commit() {
  commitTransaction(*statement_);
  // Set before autocommit is restored, so that a failure there does not make the destructor roll
  // back.
  committed_ = true;
  try {
    statement_->execute("SET autocommit = 1");
  } catch (const sql::SQLException&) {
    // The connection is gone since the COMMIT's answer: the commit stands.
  }
}

void runInTransaction(sql::Connection& connection, const std::function<void(sql::Connection&)>& work) {
  DbTransaction transaction(connection);
  // An exception from `work` skips the commit and passes to the caller after the destructor's
  // rollback.
  work(connection);
  transaction.commit();
}
