#include "db/system_store.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/db_text.h"
#include "db/store_operation.h"
#include "gamedata/resource_strings.h"
#include "platform/game.h"
#include "platform/host.h"
#include "util/console.h"

namespace {

// The statements of the system store.
namespace statements {
constexpr const char* kRegisterSystem =
    "INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (?, ?, ?) "
    "ON DUPLICATE KEY UPDATE nickname = VALUES(nickname)";
constexpr const char* kSystemTax = "SELECT tax FROM vexa_systems WHERE system_id = ?";
constexpr const char* kSetSystemTax =
    "INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (?, ?, ?) "
    "ON DUPLICATE KEY UPDATE tax = VALUES(tax)";
}  // namespace statements

// The tax text as a number: base 10, leading white space skipped, an
// optional sign, stopping at the first non-digit. Throws std::invalid_argument
// or std::out_of_range with the texts the server's runtime gives them.
int64_t parseTax(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("invalid stoll argument");
  } catch (const std::out_of_range&) {
    throw std::out_of_range("stoll argument out of range");
  }
}

constexpr WriteStatement kWrites[] = {
    {WriteKind::areaTax, statements::kSetSystemTax, nullptr},
};

}  // namespace

WriteOutcome registerSystems() {
  loadResourceDlls();
  const bool stored = runStoreOperation(false, [](StoreSession& db) {
    DbStatement upsert = db.prepare(statements::kRegisterSystem);
    for (const Universe::ISystem* system = Universe::GetFirstSystem(); system != nullptr;
         system = Universe::GetNextSystem()) {
      const std::wstring name = resourceString(system->strid_name);
      bindParams(*upsert, {system->id, dbText(name), ""});
      // An upsert that changes nothing reports 0 rows: only new systems and
      // new names are named.
      if (upsert->executeUpdate() > 0) consoleDebug(L"System updated or inserted: " + name + L"\n");
    }
    return true;
  });
  return stored ? WriteOutcome::stored : WriteOutcome::refused;
}

std::string readSystemTaxTextIn(const StoreSession& db, uint32_t systemID) {
  return db.query(statements::kSystemTax, {systemID}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("tax")) : std::string();
  });
}

StoreRead<std::string> readSystemTaxText(uint32_t systemID) {
  return runStoreOperation(StoreRead<std::string>(), [&](StoreSession& db) {
    return StoreRead<std::string>(readSystemTaxTextIn(db, systemID));
  });
}

int64_t taxOfText(const std::string& tax) {
  if (tax.empty()) return 0;
  try {
    return parseTax(tax);
  } catch (const std::logic_error& error) {
    consoleError(L"Error converting tax to long long: " + stows(error.what()) + L"\n");
    return 0;
  }
}

std::string taxText(int64_t tax) {
  return std::to_string(tax);
}

WriteOutcome setSystemTax(uint32_t systemID, const std::string& name, int64_t tax) {
  return submitWrite({WriteKind::areaTax, {systemID, name, taxText(tax)}, WriteAbout{}});
}

uint32_t taxRecordSystem(const WriteRecord& record) {
  return unsignedValue(record, 0);
}

const std::string& taxRecordText(const WriteRecord& record) {
  return textValue(record, 2);
}

std::span<const WriteStatement> systemWrites() {
  return kWrites;
}
