/*
 * Lets one prepared read serve many operations: calls are forwarded to the connector's statement,
 * which is prepared when first needed. Setters apply a value and also record it as a binding that
 * can be replayed. Executions go through one retry point which, at an operation's first exchange,
 * can reopen the connection, prepare the text there, replay the bindings and call again. Giving
 * the statement back drops the bindings, so the next operation has to bind its own.
 */
#include "db/kept_statement.h"

#include <cppconn/exception.h>

#include "db/kept_connection.h"

KeptStatement::KeptStatement(KeptConnection& owner, std::string text)
    : owner_(owner), text_(std::move(text)) {}

// Keeps the prepared statement for the next loan unless it ran in the update form; of the
// executing calls, only executeQuery() without arguments leaves that flag unset.
void KeptStatement::giveBack() {
  lent_ = false;
  bindings_.clear();
  if (updateForm_) statement_.reset();
  updateForm_ = false;
}

// Prepares from the stored text when nothing is attached, then replays the bindings in their
// order, so that a later value for the same index wins again.
sql::PreparedStatement& KeptStatement::current() {
  if (!statement_) {
    statement_.reset(owner_.connector().prepareStatement(text_));
    for (const Binding& binding : bindings_) binding(*statement_);
  }
  return *statement_;
}

template <typename Exchange>
auto KeptStatement::exchange(Exchange&& call) {
  // After the first exchange a lost connection is not retried: a transaction or temporary table
  // begun earlier in the operation would be gone with it.
  if (!owner_.takeFirstExchange()) return call(current());
  try {
    // current() belongs inside the try, because preparing can meet the lost connection just as
    // executing can.
    return call(current());
  } catch (const sql::SQLException& error) {
    if (!isConnectionGone(error)) throw;
  }
  owner_.reopen();  // detaches this statement too
  // Outside the try, so a second failure goes to the caller. After setInt(1, 7), for example, the
  // text is prepared on the new connection, 7 is bound at index 1 again, and then the call runs.
  return call(current());
}

bool KeptStatement::execute(const sql::SQLString& sql) {
  // Set before the exchange, so that a call that throws also has its statement dropped by
  // giveBack().
  updateForm_ = true;
  return exchange([&](sql::PreparedStatement& s) { return s.execute(sql); });
}
bool KeptStatement::execute() {
  updateForm_ = true;
  return exchange([](sql::PreparedStatement& s) { return s.execute(); });
}
sql::ResultSet* KeptStatement::executeQuery(const sql::SQLString& sql) {
  updateForm_ = true;
  return exchange([&](sql::PreparedStatement& s) { return s.executeQuery(sql); });
}
sql::ResultSet* KeptStatement::executeQuery() {
  return exchange([](sql::PreparedStatement& s) { return s.executeQuery(); });
}
int KeptStatement::executeUpdate(const sql::SQLString& sql) {
  updateForm_ = true;
  return exchange([&](sql::PreparedStatement& s) { return s.executeUpdate(sql); });
}
int KeptStatement::executeUpdate() {
  updateForm_ = true;
  return exchange([](sql::PreparedStatement& s) { return s.executeUpdate(); });
}
bool KeptStatement::getMoreResults() {
  return exchange([](sql::PreparedStatement& s) { return s.getMoreResults(); });
}

void KeptStatement::bind(Binding binding) {
  // Without a statement the value is only recorded, and current() applies it later. A setter that
  // throws here leaves nothing recorded.
  if (statement_) binding(*statement_);
  bindings_.push_back(std::move(binding));
}
void KeptStatement::clearParameters() {
  // The recorded list must be emptied too, or a reconnect would bring the cleared values back.
  bindings_.clear();
  if (statement_) statement_->clearParameters();
}
void KeptStatement::setBigInt(unsigned int index, const sql::SQLString& value) {
  bind([index, value](sql::PreparedStatement& s) { s.setBigInt(index, value); });
}
void KeptStatement::setBlob(unsigned int index, std::istream* blob) {
  // The pointer is recorded, not the content, so the stream must live as long as the binding.
  bind([index, blob](sql::PreparedStatement& s) { s.setBlob(index, blob); });
}
void KeptStatement::setBoolean(unsigned int index, bool value) {
  bind([index, value](sql::PreparedStatement& s) { s.setBoolean(index, value); });
}
void KeptStatement::setDateTime(unsigned int index, const sql::SQLString& value) {
  bind([index, value](sql::PreparedStatement& s) { s.setDateTime(index, value); });
}
void KeptStatement::setDouble(unsigned int index, double value) {
  bind([index, value](sql::PreparedStatement& s) { s.setDouble(index, value); });
}
void KeptStatement::setInt(unsigned int index, int32_t value) {
  bind([index, value](sql::PreparedStatement& s) { s.setInt(index, value); });
}
void KeptStatement::setUInt(unsigned int index, uint32_t value) {
  bind([index, value](sql::PreparedStatement& s) { s.setUInt(index, value); });
}
void KeptStatement::setInt64(unsigned int index, int64_t value) {
  bind([index, value](sql::PreparedStatement& s) { s.setInt64(index, value); });
}
void KeptStatement::setUInt64(unsigned int index, uint64_t value) {
  bind([index, value](sql::PreparedStatement& s) { s.setUInt64(index, value); });
}
void KeptStatement::setNull(unsigned int index, int sqlType) {
  bind([index, sqlType](sql::PreparedStatement& s) { s.setNull(index, sqlType); });
}
void KeptStatement::setString(unsigned int index, const sql::SQLString& value) {
  bind([index, value](sql::PreparedStatement& s) { s.setString(index, value); });
}

sql::ResultSetMetaData* KeptStatement::getMetaData() {
  // This and the forwarding calls below use current() directly: they may prepare the statement,
  // but they do not reconnect.
  return current().getMetaData();
}
sql::ParameterMetaData* KeptStatement::getParameterMetaData() {
  return current().getParameterMetaData();
}
sql::PreparedStatement* KeptStatement::setResultSetType(sql::ResultSet::enum_type type) {
  current().setResultSetType(type);
  // Returns the wrapper, not the connector's statement, so that chained calls keep their recording
  // and retry.
  return this;
}
sql::Connection* KeptStatement::getConnection() {
  return &owner_;
}
void KeptStatement::cancel() {
  current().cancel();
}
void KeptStatement::clearWarnings() {
  current().clearWarnings();
}
void KeptStatement::close() {
  current().close();
}
size_t KeptStatement::getFetchSize() {
  return current().getFetchSize();
}
unsigned int KeptStatement::getMaxFieldSize() {
  return current().getMaxFieldSize();
}
uint64_t KeptStatement::getMaxRows() {
  return current().getMaxRows();
}
unsigned int KeptStatement::getQueryTimeout() {
  return current().getQueryTimeout();
}
sql::ResultSet* KeptStatement::getResultSet() {
  return current().getResultSet();
}
sql::ResultSet::enum_type KeptStatement::getResultSetType() {
  return current().getResultSetType();
}
uint64_t KeptStatement::getUpdateCount() {
  return current().getUpdateCount();
}
const sql::SQLWarning* KeptStatement::getWarnings() {
  return current().getWarnings();
}
void KeptStatement::setCursorName(const sql::SQLString& name) {
  current().setCursorName(name);
}
void KeptStatement::setEscapeProcessing(bool enable) {
  current().setEscapeProcessing(enable);
}
void KeptStatement::setFetchSize(size_t rows) {
  current().setFetchSize(rows);
}
void KeptStatement::setMaxFieldSize(unsigned int max) {
  current().setMaxFieldSize(max);
}
void KeptStatement::setMaxRows(unsigned int max) {
  current().setMaxRows(max);
}
void KeptStatement::setQueryTimeout(unsigned int seconds) {
  current().setQueryTimeout(seconds);
}
