// What a result set tells about its columns.
#pragma once

namespace sql {

class ResultSetMetaData {
 public:
  // The number of columns of each row.
  virtual unsigned int getColumnCount() = 0;

 protected:
  ~ResultSetMetaData() = default;  // owned by its result set
};

}  // namespace sql
