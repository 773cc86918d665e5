// A plain statement: SQL text sent as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cppconn/resultset.h"
#include "cppconn/sqlstring.h"

namespace sql {

class Connection;
class SQLWarning;

class Statement {
 public:
  virtual ~Statement() = default;

  // The connection it runs on.
  virtual Connection* getConnection() = 0;
  virtual void cancel() = 0;
  virtual void clearWarnings() = 0;
  virtual void close() = 0;

  // Runs any statement; true when it gave rows (then read getResultSet).
  virtual bool execute(const SQLString& sql) = 0;
  // Runs a query; the caller owns the rows.
  virtual ResultSet* executeQuery(const SQLString& sql) = 0;
  // Runs a change; the number of rows it touched.
  virtual int executeUpdate(const SQLString& sql) = 0;

  virtual size_t getFetchSize() = 0;
  virtual unsigned int getMaxFieldSize() = 0;
  virtual uint64_t getMaxRows() = 0;
  virtual bool getMoreResults() = 0;
  virtual unsigned int getQueryTimeout() = 0;
  // The rows of the last execute; the caller owns them.
  virtual ResultSet* getResultSet() = 0;
  virtual ResultSet::enum_type getResultSetType() = 0;
  // The rows touched by the last execute.
  virtual uint64_t getUpdateCount() = 0;
  virtual const SQLWarning* getWarnings() = 0;

  virtual void setCursorName(const SQLString& name) = 0;
  virtual void setEscapeProcessing(bool enable) = 0;
  virtual void setFetchSize(size_t rows) = 0;
  virtual void setMaxFieldSize(unsigned int max) = 0;
  virtual void setMaxRows(unsigned int max) = 0;
  virtual void setQueryTimeout(unsigned int seconds) = 0;
  virtual Statement* setResultSetType(ResultSet::enum_type type) = 0;
};

}  // namespace sql
