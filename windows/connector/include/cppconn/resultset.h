// The rows of a query, read one at a time; columns by 1-based index or label.
#pragma once

#include <cstdint>

#include "cppconn/resultset_metadata.h"
#include "cppconn/sqlstring.h"

namespace sql {

class ResultSet {
 public:
  enum enum_type { TYPE_FORWARD_ONLY = 0, TYPE_SCROLL_INSENSITIVE, TYPE_SCROLL_SENSITIVE };

  virtual ~ResultSet() = default;

  // Moves to the next row; false after the last.
  virtual bool next() = 0;
  virtual int32_t getInt(uint32_t columnIndex) const = 0;
  virtual int32_t getInt(const SQLString& columnLabel) const = 0;
  virtual int64_t getInt64(uint32_t columnIndex) const = 0;
  virtual int64_t getInt64(const SQLString& columnLabel) const = 0;
  virtual long double getDouble(uint32_t columnIndex) const = 0;
  virtual long double getDouble(const SQLString& columnLabel) const = 0;
  virtual SQLString getString(uint32_t columnIndex) const = 0;
  virtual SQLString getString(const SQLString& columnLabel) const = 0;
  virtual bool isNull(uint32_t columnIndex) const = 0;
  // Owned by the result set.
  virtual ResultSetMetaData* getMetaData() const = 0;
};

}  // namespace sql
