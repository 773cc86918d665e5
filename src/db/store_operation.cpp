#include "db/store_operation.h"

#include <cppconn/prepared_statement.h>

namespace {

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

void bindParams(sql::PreparedStatement& statement, DbParams params) {
  unsigned int index = 1;
  for (const DbParam& param : params) std::visit(Binder{statement, index++}, param);
}

void bindParams(sql::PreparedStatement& statement, const std::vector<DbParam>& params) {
  unsigned int index = 1;
  for (const DbParam& param : params) std::visit(Binder{statement, index++}, param);
}

int StoreSession::update(const char* statement, DbParams params) const {
  DbStatement prepared = prepare(statement);
  bindParams(*prepared, params);
  return prepared->executeUpdate();
}

DbTransaction::DbTransaction(sql::Connection& connection) : connection_(connection) {
  connection_.setAutoCommit(false);
}

DbTransaction::~DbTransaction() {
  if (committed_) return;
  try {
    connection_.rollback();
  } catch (const sql::SQLException&) {
    // The connection is gone; the server drops the open transaction.
  }
}

void DbTransaction::commit() {
  connection_.commit();
  committed_ = true;
  connection_.setAutoCommit(true);
}

void runInTransaction(sql::Connection& connection, const std::function<void(sql::Connection&)>& work) {
  DbTransaction transaction(connection);
  work(connection);
  transaction.commit();
}
