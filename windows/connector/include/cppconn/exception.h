// The connector's error: a message, the SQL state and the server's error number.
#pragma once

#include <stdexcept>
#include <string>

namespace sql {

class SQLException : public std::runtime_error {
 public:
  SQLException(const std::string& reason, const std::string& sqlState, int errorCode)
      : std::runtime_error(reason), sqlState_(sqlState), errorCode_(errorCode) {}

  const std::string& getSQLState() const { return sqlState_; }
  int getErrorCode() const { return errorCode_; }

 private:
  std::string sqlState_;
  int errorCode_;
};

}  // namespace sql
