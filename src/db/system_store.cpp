#include "db/system_store.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/db_text.h"
#include "db/refreshed_values.h"
#include "db/store_operation.h"
#include "gamedata/resource_strings.h"
#include "platform/game.h"
#include "platform/host.h"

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

// The stored tax texts by system in write-behind mode; a system without a row
// keeps the empty text.
RefreshedValues<uint32_t, std::string> taxTexts;

// The stored tax text of the system; empty when it has no row. Throws on a
// database error.
std::string readTaxText(const StoreSession& db, uint32_t systemID) {
  return db.query(statements::kSystemTax, {systemID}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("tax")) : std::string();
  });
}

// The system's tax text: in write-behind mode from memory once read, else
// from the database. No row, and a failed read, count as an empty tax; a
// failed read is not kept.
std::string taxText(uint32_t systemID) {
  if (!writeBehindActive())
    return runStoreOperation(std::string(), [&](StoreSession& db) { return readTaxText(db, systemID); });
  if (const std::string* kept = taxTexts.find(systemID)) return *kept;
  const std::optional<std::string> read =
      runStoreOperation(std::optional<std::string>(),
                        [&](StoreSession& db) { return std::optional(readTaxText(db, systemID)); });
  if (!read) return std::string();
  taxTexts.set(systemID, *read);
  return *read;
}

}  // namespace

void registerSystems() {
  loadResourceDlls();
  runStoreOperation([](StoreSession& db) {
    DbStatement upsert = db.prepare(statements::kRegisterSystem);
    for (const Universe::ISystem* system = Universe::GetFirstSystem(); system != nullptr;
         system = Universe::GetNextSystem()) {
      const std::wstring name = resourceString(system->strid_name);
      bindParams(*upsert, {system->id, dbText(name), ""});
      // An upsert that changes nothing reports 0 rows: only new systems and
      // new names are named.
      if (upsert->executeUpdate() > 0) ConPrint(L"System updated or inserted: " + name + L"\n");
    }
  });
}

int64_t getSystemTax(uint32_t systemID) {
  const std::string tax = taxText(systemID);
  if (tax.empty()) return 0;
  try {
    return parseTax(tax);
  } catch (const std::logic_error& error) {
    ConPrint(L"Error converting tax to long long: " + stows(error.what()) + L"\n");
    return 0;
  }
}

bool setSystemTax(uint32_t systemID, const std::string& name, int64_t tax) {
  const std::string text = std::to_string(tax);
  if (writeBehindActive()) taxTexts.set(systemID, text);
  return runStoreWrite("an area tax", [systemID, name, text](StoreSession& db) {
    db.update(statements::kSetSystemTax, {systemID, name, text});
  });
}

void refreshSystemTaxes() {
  if (!writeBehindActive()) return;
  // Named copies: a lambda cannot capture a structured binding everywhere.
  auto refresh = taxTexts.startRefresh();
  std::vector<uint32_t> systems = std::move(refresh.first);
  const auto mark = refresh.second;
  if (systems.empty()) return;
  queueRead(
      [systems = std::move(systems), mark](StoreSession& db) -> std::function<void()> {
        std::vector<std::pair<uint32_t, std::string>> found;
        for (uint32_t systemID : systems) found.emplace_back(systemID, readTaxText(db, systemID));
        return [mark, found = std::move(found)]() mutable { taxTexts.applyRefresh(mark, std::move(found)); };
      },
      "refreshSystemTaxes");
}

void forgetSystemTaxes() {
  taxTexts.forget();
}
