// The system store: the area tax as the operators set it.
#include <gtest/gtest.h>

#include "db/system_store.h"
#include "db_test.h"

namespace {

using SystemStoreTest = DbTest;

TEST_F(SystemStoreTest, TaxTextIsConvertedLikeStoll) {
  static const struct {
    const char* tax;
    int64_t result;
    const char* console;
  } cases[] = {
      {"15", 15, ""},
      {"15%", 15, ""},
      {"  -20", -20, ""},
      {"+7 credits", 7, ""},
      {"9223372036854775807", INT64_MAX, ""},
      {"", 0, ""},
      {"abc", 0, "Error converting tax to long long: invalid stoll argument\n"},
      {"%15", 0, "Error converting tax to long long: invalid stoll argument\n"},
      {"9223372036854775808", 0, "Error converting tax to long long: stoll argument out of range\n"},
      {"-99999999999999999999", 0, "Error converting tax to long long: stoll argument out of range\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tax);
    exec("DELETE FROM vexa_systems");
    exec(std::string("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (4000000000, 'Far', '") +
         c.tax + "')");
    clearOutput();
    EXPECT_EQ(getSystemTax(4000000000u), c.result);
    EXPECT_EQ(console(), c.console);
  }
}

TEST_F(SystemStoreTest, SystemWithoutRowHasNoTax) {
  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30')");
  EXPECT_EQ(getSystemTax(2), 0);
  EXPECT_EQ(getSystemTax(1), 30);
  EXPECT_EQ(console(), "");
}

}  // namespace
