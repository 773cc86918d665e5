#include "db/account_store.h"

#include <iostream>
#include <optional>
#include <utility>

#include "db/connection.h"
#include "db/db_text.h"
#include "db/store_operation.h"
#include "platform/host.h"
#include "util/client_reference.h"
#include "util/console.h"

namespace {

// The statements of the account and character store.
namespace statements {
constexpr const char* kFindAccount = "SELECT mp_id FROM mp_ids WHERE id_name = ?";
constexpr const char* kInsertAccount = "INSERT INTO mp_ids (id_name) VALUES (?)";
constexpr const char* kDiscordAccount = "SELECT discord_account FROM mp_ids WHERE id_name = ?";
constexpr const char* kSavePin =
    "INSERT INTO mpid_connect (id_name, PIN) VALUES (?, ?) ON DUPLICATE KEY UPDATE PIN = VALUES(PIN)";
constexpr const char* kCountPinHolders = "SELECT COUNT(*) FROM mpid_connect WHERE PIN = ? AND id_name <> ?";
constexpr const char* kStoredSkillTree = "SELECT skilltree FROM mp_chars WHERE charfile = ?";
constexpr const char* kDeleteAccountCharacters = "DELETE FROM mp_chars WHERE mp_id = ?";
constexpr const char* kInsertCharacter =
    "INSERT INTO mp_chars (charfile, mp_id, charname, skilltree) VALUES (?, ?, ?, ?)";
constexpr const char* kUpdateCredits = "UPDATE mp_chars SET credits = ? WHERE charname = ?";

// The renumbering of mp_chars, as literal statements in this order. Each row
// gets its place in the order of the numbering column (1, 2, ...), in one
// statement, all rows or none; the rows are renumbered in that order, so that
// no row takes a number another still holds. Then the counter is reset.
constexpr const char* kRenumberCharacters =
    "UPDATE mp_chars SET id = (SELECT place FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY id) AS place "
    "FROM mp_chars) AS ranked WHERE ranked.id = mp_chars.id) ORDER BY id;";
constexpr const char* kResetCounter = "ALTER TABLE mp_chars AUTO_INCREMENT = 1;";
}  // namespace statements

// The two character types a character file may name.
constexpr const char* kPveType = "PLAYER_PVE";
constexpr const char* kPvpType = "PLAYER_PVP";

// The standard-error line for character lists of unequal length, in the
// single-byte Windows-1252 code page ("ü" = FC, "ß" = DF).
constexpr const char* kUnequalListsLine =
    "Die Listen 'charnames' und 'charfiles' m\xFC"
    "ssen gleich gro\xDF sein.\n";

// The type each character's file names ("" for none), in the list's order:
// read on the server thread before the rows are written. The characters are
// in the menu, not in game: a name the host could read as a client
// reference names no file here.
std::vector<std::string> fileTypesOf(const std::vector<std::string>& charnames) {
  std::vector<std::string> types;
  types.reserve(charnames.size());
  for (const std::string& charname : charnames) {
    const std::wstring name = wideFromDb(charname);
    std::wstring fileType;
    if (!readsAsClientReference(name)) HkFLIniGet(name, L"SKILLTREE", fileType);
    types.push_back(wstos(fileType));
  }
  return types;
}

// The values of a sync record: the account, the number of characters n, then
// n names, n file names and n types of their files.
struct SyncRecord {
  const WriteRecord& record;

  const std::string& accountName() const { return textValue(record, 0); }
  std::size_t count() const { return static_cast<std::size_t>(intValue(record, 1)); }
  const std::string& charname(std::size_t i) const { return textValue(record, 2 + i); }
  const std::string& charfile(std::size_t i) const { return textValue(record, 2 + count() + i); }
  const std::string& fileType(std::size_t i) const { return textValue(record, 2 + 2 * count() + i); }
  // True when the character's file decides its type.
  bool typeDecided(std::size_t i) const { return fileType(i) == kPveType || fileType(i) == kPvpType; }
};

// syncCharacters' statements, inside its transaction.
void rewriteCharacters(const StoreSession& db, const WriteRecord& record) {
  const SyncRecord sync{record};
  std::map<std::string, std::string> storedTypes;
  for (std::size_t i = 0; i < sync.count(); ++i) {
    db.query(statements::kStoredSkillTree, {sync.charfile(i)}, [&](sql::ResultSet& rows) {
      if (rows.next()) storedTypes[sync.charfile(i)] = rows.getString("skilltree");
    });
  }

  db.update(statements::kDeleteAccountCharacters, {sync.accountName()});

  for (std::size_t i = 0; i < sync.count(); ++i) {
    auto stored = storedTypes.find(sync.charfile(i));
    std::string type = stored != storedTypes.end() ? stored->second : std::string();
    if (sync.typeDecided(i)) type = sync.fileType(i);
    db.update(statements::kInsertCharacter, {sync.charfile(i), sync.accountName(), sync.charname(i), type});
  }
}

// The look-up only decides the insert, so both run later in write-behind mode.
void runEnsureAccount(const StoreSession& db, const WriteRecord& record) {
  const std::string& accountName = textValue(record, 0);
  const bool exists =
      db.query(statements::kFindAccount, {accountName}, [](sql::ResultSet& rows) { return rows.next(); });
  if (!exists) db.update(statements::kInsertAccount, {accountName});
}

// The values of a credits record: pairs of credits and character name.
void runCharacterCredits(const StoreSession& db, const WriteRecord& record) {
  for (std::size_t i = 0; i + 1 < record.values.size(); i += 2)
    db.update(statements::kUpdateCredits, {intValue(record, i), textValue(record, i + 1)});
}

constexpr WriteStatement kWrites[] = {
    {WriteKind::account, nullptr, runEnsureAccount},
    {WriteKind::registrationPin, statements::kSavePin, nullptr},
    {WriteKind::accountCharacters, nullptr, rewriteCharacters},
    {WriteKind::characterCredits, nullptr, runCharacterCredits},
};

}  // namespace

WriteOutcome ensureAccount(const std::string& accountName) {
  return submitWrite({WriteKind::account, {accountName}, WriteAbout{}});
}

std::string readDiscordAccountIn(const StoreSession& db, const std::string& accountName) {
  return db.query(statements::kDiscordAccount, {accountName}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("discord_account")) : std::string();
  });
}

StoreRead<std::string> readDiscordAccount(const std::string& accountName) {
  return runStoreOperation(StoreRead<std::string>(), [&](StoreSession& db) {
    return StoreRead<std::string>(readDiscordAccountIn(db, accountName));
  });
}

WriteOutcome savePin(const std::string& accountName, const std::string& pin) {
  return submitWrite({WriteKind::registrationPin, {accountName, pin}, WriteAbout{}});
}

StoreRead<bool> pinHeldElsewhere(const std::string& accountName, const std::string& pin) {
  return runStoreOperation(StoreRead<bool>(), [&](StoreSession& db) {
    return db.query(statements::kCountPinHolders, {pin, accountName}, [](sql::ResultSet& rows) {
      return rows.next() ? StoreRead<bool>(rows.getInt(1) > 0) : std::nullopt;
    });
  });
}

WriteOutcome syncCharacters(const std::string& accountName, const std::vector<std::string>& charnames,
                            const std::vector<std::string>& charfiles) {
  if (charnames.size() != charfiles.size()) {
    std::cerr << kUnequalListsLine << std::flush;
    return WriteOutcome::refused;
  }
  // The character files are the host's, read here; the stored types are read
  // with the rows they decide (in write-behind mode on the worker).
  std::vector<DbParam> values{accountName, static_cast<int32_t>(charnames.size())};
  for (const std::string& charname : charnames) values.emplace_back(charname);
  for (const std::string& charfile : charfiles) values.emplace_back(charfile);
  for (std::string& type : fileTypesOf(charnames)) values.emplace_back(std::move(type));
  return submitWrite({WriteKind::accountCharacters, std::move(values), WriteAbout{}});
}

std::vector<std::pair<std::string, std::string>> decidedCharacterTypes(const WriteRecord& record) {
  std::vector<std::pair<std::string, std::string>> decided;
  const SyncRecord sync{record};
  for (std::size_t i = 0; i < sync.count(); ++i)
    if (sync.typeDecided(i)) decided.emplace_back(sync.charfile(i), sync.fileType(i));
  return decided;
}

WriteOutcome updateCharacterCredits(const std::map<std::string, int32_t>& creditsByCharname) {
  std::vector<DbParam> values;
  for (const auto& [charname, credits] : creditsByCharname) {
    values.emplace_back(credits);
    values.emplace_back(charname);
  }
  return submitWrite({WriteKind::characterCredits, std::move(values), WriteAbout{}});
}

WriteOutcome rebuildCharacterIndex() {
  const bool stored = runStoreOperation(false, [](StoreSession& db) {
    DbPlainStatement statement(db.connection().createStatement());
    statement->execute(statements::kRenumberCharacters);
    statement->execute(statements::kResetCounter);
    consoleInfo(std::wstring(L"Index of mp_chars table has been rebuilt and AUTO_INCREMENT reset.\n"));
    return true;
  });
  return stored ? WriteOutcome::stored : WriteOutcome::refused;
}

std::span<const WriteStatement> accountWrites() {
  return kWrites;
}
