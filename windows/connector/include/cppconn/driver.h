// The connector's entry: the driver that opens connections.
#pragma once

#include "cppconn/connection.h"

namespace sql {

class Driver {
 public:
  // A new connection, owned by the caller; throws SQLException when the
  // server cannot be reached or refuses.
  virtual Connection* connect(ConnectOptionsMap& options) = 0;
  // A thread other than the first one begins, and ends, its use of the driver.
  virtual void threadInit() = 0;
  virtual void threadEnd() = 0;

 protected:
  ~Driver() = default;  // lives as long as the process
};

}  // namespace sql

// The process's driver.
sql::Driver* get_driver_instance();
