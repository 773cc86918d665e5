#include "db/system_store.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/db_text.h"
#include "db/kept_connection.h"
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
// The upsert of many systems: kRegisterSystems, then kMoreSystems once for
// every system after the first, then kRegisterSystemsEnd.
constexpr const char* kRegisterSystems =
    "INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (?, ?, '')";
constexpr const char* kMoreSystems = ", (?, ?, '')";
constexpr const char* kRegisterSystemsEnd = " ON DUPLICATE KEY UPDATE nickname = VALUES(nickname)";
constexpr const char* kRegisteredNames = "SELECT system_id, nickname FROM vexa_systems";
constexpr const char* kSystemTax = "SELECT tax FROM vexa_systems WHERE system_id = ?";
constexpr const char* kEveryTax = "SELECT system_id, tax FROM vexa_systems";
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

// A system of the game as registerSystems writes it.
struct NamedSystem {
  uint32_t id;
  std::wstring name;  // the display name
};

// Every system of the game, in the game's order.
std::vector<NamedSystem> gameSystems() {
  std::vector<NamedSystem> systems;
  for (const Universe::ISystem* system = Universe::GetFirstSystem(); system != nullptr;
       system = Universe::GetNextSystem())
    systems.push_back({system->id, resourceString(system->strid_name)});
  return systems;
}

// The systems of `systems` whose row is missing or holds another name, in
// their order: those an upsert of each in turn would change. One query.
std::vector<NamedSystem> changedSystems(const StoreSession& db, const std::vector<NamedSystem>& systems) {
  std::map<uint32_t, std::string> stored =
      db.query(statements::kRegisteredNames, {}, [](sql::ResultSet& rows) {
        std::map<uint32_t, std::string> names;
        while (rows.next())
          names.emplace(static_cast<uint32_t>(rows.getInt64("system_id")),
                        std::string(rows.getString("nickname")));
        return names;
      });
  std::vector<NamedSystem> changed;
  for (const NamedSystem& system : systems) {
    const std::string text = dbText(system.name);
    const auto [row, added] = stored.try_emplace(system.id, text);
    if (!added && row->second == text) continue;
    row->second = text;  // a system listed twice is changed again by a second name only
    changed.push_back(system);
  }
  return changed;
}

// Writes `systems` with one statement, all or none.
void upsertSystems(const StoreSession& db, const std::vector<NamedSystem>& systems) {
  std::string text = statements::kRegisterSystems;
  std::vector<DbParam> values;
  values.reserve(2 * systems.size());
  for (const NamedSystem& system : systems) {
    if (!values.empty()) text += statements::kMoreSystems;
    values.emplace_back(system.id);
    values.emplace_back(dbText(system.name));
  }
  text += statements::kRegisterSystemsEnd;
  db.update(text.c_str(), values);
}

// Writes `systems` one upsert at a time, naming each changed one, until one
// is refused (the error passed on).
void upsertSystemsOneByOne(const StoreSession& db, const std::vector<NamedSystem>& systems) {
  DbStatement upsert = db.prepare(statements::kRegisterSystem);
  for (const NamedSystem& system : systems) {
    bindParams(*upsert, {system.id, dbText(system.name), ""});
    // An upsert that changes nothing reports 0 rows.
    if (upsert->executeUpdate() > 0) consoleDebug(L"System updated or inserted: " + system.name + L"\n");
  }
}

}  // namespace

WriteOutcome registerSystems() {
  loadResourceDlls();
  const std::vector<NamedSystem> systems = gameSystems();
  const bool stored = runStoreOperation(false, [&](StoreSession& db) {
    // Only new systems and new names are written and named.
    const std::vector<NamedSystem> changed = changedSystems(db, systems);
    if (changed.empty()) return true;
    try {
      upsertSystems(db, changed);
    } catch (const sql::SQLException& error) {
      // The server refused a row: the rows before it are written and named,
      // as they are when each system is written in turn.
      if (isConnectionGone(error)) throw;
      upsertSystemsOneByOne(db, changed);
      return true;
    }
    for (const NamedSystem& system : changed)
      consoleDebug(L"System updated or inserted: " + system.name + L"\n");
    return true;
  });
  return stored ? WriteOutcome::stored : WriteOutcome::refused;
}

std::string readSystemTaxTextIn(const StoreSession& db, uint32_t systemID) {
  return db.query(statements::kSystemTax, {systemID}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("tax")) : std::string();
  });
}

std::map<uint32_t, std::string> readEveryTaxTextIn(const StoreSession& db) {
  return db.query(statements::kEveryTax, {}, [](sql::ResultSet& rows) {
    std::map<uint32_t, std::string> taxes;
    while (rows.next())
      taxes.emplace(static_cast<uint32_t>(rows.getInt64("system_id")), std::string(rows.getString("tax")));
    return taxes;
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
