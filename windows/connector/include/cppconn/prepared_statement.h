// A statement prepared with "?" parameters, numbered from 1, and typed setters.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "cppconn/resultset.h"
#include "cppconn/sqlstring.h"
#include "cppconn/statement.h"

namespace sql {

class ParameterMetaData;

class PreparedStatement : public Statement {
 public:
  using Statement::execute;
  using Statement::executeQuery;
  using Statement::executeUpdate;

  virtual void clearParameters() = 0;
  virtual void setBigInt(unsigned int parameterIndex, const SQLString& value) = 0;
  virtual void setBlob(unsigned int parameterIndex, std::istream* blob) = 0;
  virtual void setBoolean(unsigned int parameterIndex, bool value) = 0;
  virtual void setDateTime(unsigned int parameterIndex, const SQLString& value) = 0;
  virtual void setDouble(unsigned int parameterIndex, double value) = 0;
  virtual void setInt(unsigned int parameterIndex, int32_t value) = 0;
  virtual void setUInt(unsigned int parameterIndex, uint32_t value) = 0;
  virtual void setInt64(unsigned int parameterIndex, int64_t value) = 0;
  virtual void setUInt64(unsigned int parameterIndex, uint64_t value) = 0;
  virtual void setNull(unsigned int parameterIndex, int sqlType) = 0;
  virtual void setString(unsigned int parameterIndex, const SQLString& value) = 0;

  // Runs the statement; true when it gave rows.
  virtual bool execute() = 0;
  // Runs a query; the caller owns the rows.
  virtual ResultSet* executeQuery() = 0;
  // Runs a change; the number of rows it touched.
  virtual int executeUpdate() = 0;

  // Owned by the statement.
  virtual ResultSetMetaData* getMetaData() = 0;
  virtual ParameterMetaData* getParameterMetaData() = 0;
  PreparedStatement* setResultSetType(ResultSet::enum_type type) override = 0;
};

}  // namespace sql
