#include "store_modes.h"

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/settings.h"
#include "db/system_store.h"
#include "db/write_behind.h"

void useStoreMode(StoreMode mode) {
  SQLKeepConnection = mode != StoreMode::connectionPerOperation;
  SQLWriteBehind = mode == StoreMode::writeBehind;
  forgetBounties();
  forgetSystemTaxes();
  forgetDiscordLinks();
}

std::string storeModeName(const ::testing::TestParamInfo<StoreMode>& info) {
  switch (info.param) {
    case StoreMode::connectionPerOperation:
      return "ConnectionPerOperation";
    case StoreMode::keptConnection:
      return "KeptConnection";
    case StoreMode::writeBehind:
      return "WriteBehind";
  }
  return "Unknown";
}

void StoreModesTest::SetUp() {
  DbTest::SetUp();
  useStoreMode(GetParam());
}

std::vector<std::string> StoreModesTest::sql(const std::string& statement) const {
  settleWriteBehind();
  return DbTest::sql(statement);
}

std::string StoreModesTest::value(const std::string& query) const {
  settleWriteBehind();
  return DbTest::value(query);
}
