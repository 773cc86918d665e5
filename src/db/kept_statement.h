// A read statement (SELECT) that the kept connection prepares once and lends
// to one operation after another, so that a read costs one exchange with the
// server instead of two. It stands in for the connector's statement and
// forwards to it. It remembers the parameters the operation binds: when the
// connection has gone away at the operation's first exchange (here: the
// execution), the kept connection opens a new one, and the statement is
// prepared there, bound again and executed once more. A read changes nothing,
// so running it again is safe.
#pragma once

#include <cppconn/prepared_statement.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeptConnection;

class KeptStatement final : public sql::PreparedStatement {
 public:
  KeptStatement(KeptConnection& owner, std::string text);
  KeptStatement(const KeptStatement&) = delete;
  KeptStatement& operator=(const KeptStatement&) = delete;
  ~KeptStatement() override = default;

  // Lending: one operation at a time holds the statement.
  bool lent() const { return lent_; }
  void lend() { lent_ = true; }
  // The operation is done with it: its parameters are forgotten. A statement
  // executed in the update form is closed (its rows were never read).
  void giveBack();

  // The connector's statement on the current connection, if prepared there.
  bool prepared() const { return statement_ != nullptr; }
  void attach(std::unique_ptr<sql::PreparedStatement> statement) { statement_ = std::move(statement); }
  // The connection it was prepared on is gone.
  void detach() { statement_.reset(); }

  // Exchanges with the server (see the file comment for the first one).
  bool execute(const sql::SQLString& sql) override;
  bool execute() override;
  sql::ResultSet* executeQuery(const sql::SQLString& sql) override;
  sql::ResultSet* executeQuery() override;
  int executeUpdate(const sql::SQLString& sql) override;
  int executeUpdate() override;
  bool getMoreResults() override;

  // Parameters: bound now and remembered for a new connection.
  void clearParameters() override;
  void setBigInt(unsigned int parameterIndex, const sql::SQLString& value) override;
  void setBlob(unsigned int parameterIndex, std::istream* blob) override;
  void setBoolean(unsigned int parameterIndex, bool value) override;
  void setDateTime(unsigned int parameterIndex, const sql::SQLString& value) override;
  void setDouble(unsigned int parameterIndex, double value) override;
  void setInt(unsigned int parameterIndex, int32_t value) override;
  void setUInt(unsigned int parameterIndex, uint32_t value) override;
  void setInt64(unsigned int parameterIndex, int64_t value) override;
  void setUInt64(unsigned int parameterIndex, uint64_t value) override;
  void setNull(unsigned int parameterIndex, int sqlType) override;
  void setString(unsigned int parameterIndex, const sql::SQLString& value) override;

  // Everything else goes to the connector's statement as it is.
  sql::ResultSetMetaData* getMetaData() override;
  sql::ParameterMetaData* getParameterMetaData() override;
  sql::PreparedStatement* setResultSetType(sql::ResultSet::enum_type type) override;
  sql::Connection* getConnection() override;
  void cancel() override;
  void clearWarnings() override;
  void close() override;
  size_t getFetchSize() override;
  unsigned int getMaxFieldSize() override;
  uint64_t getMaxRows() override;
  unsigned int getQueryTimeout() override;
  sql::ResultSet* getResultSet() override;
  sql::ResultSet::enum_type getResultSetType() override;
  uint64_t getUpdateCount() override;
  const sql::SQLWarning* getWarnings() override;
  void setCursorName(const sql::SQLString& name) override;
  void setEscapeProcessing(bool enable) override;
  void setFetchSize(size_t rows) override;
  void setMaxFieldSize(unsigned int max) override;
  void setMaxRows(unsigned int max) override;
  void setQueryTimeout(unsigned int seconds) override;

 private:
  using Binding = std::function<void(sql::PreparedStatement&)>;
  void bind(Binding binding);
  // The connector's statement, prepared (and bound) again after a new connection.
  sql::PreparedStatement& current();
  template <typename Exchange>
  auto exchange(Exchange&& call);

  KeptConnection& owner_;
  std::string text_;
  std::unique_ptr<sql::PreparedStatement> statement_;
  std::vector<Binding> bindings_;  // of the operation that holds it, in order
  bool lent_ = false;
  bool updateForm_ = false;  // executed without reading its rows
};
