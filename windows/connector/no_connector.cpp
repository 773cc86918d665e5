// The driver of a build without the MySQL connector: every connection is
// refused with the error a client gets when no server answers, so the store
// behaves as it does while the database is down.
#include <cppconn/driver.h>
#include <cppconn/exception.h>
#include <mysql_driver.h>

namespace {

// The client error "can't connect to the server".
constexpr int kCannotConnect = 2003;

class NoConnectorDriver final : public sql::Driver {
 public:
  sql::Connection* connect(sql::ConnectOptionsMap&) override {
    throw sql::SQLException("No MySQL connector in this build: cannot connect to the database", "HY000",
                            kCannotConnect);
  }
  void threadInit() override {}
  void threadEnd() override {}
};

NoConnectorDriver driver;

}  // namespace

sql::Driver* get_driver_instance() {
  return &driver;
}

sql::Driver* sql::mysql::get_driver_instance() {
  return &driver;
}
