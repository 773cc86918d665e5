#include "db/account_store.h"

#include <iostream>
#include <optional>
#include <utility>

#include "db/connection.h"
#include "db/db_text.h"
#include "db/progress_store.h"
#include "db/refreshed_values.h"
#include "db/store_operation.h"
#include "platform/host.h"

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

// The renumbering of mp_chars, as literal statements in this order. The copy
// returns the rows in the order of the numbering column (it was filled from
// the table's primary key); they get the numbers 1, 2, ... in that order.
// Delete and insert run in one transaction; the counter is reset after it,
// because ALTER TABLE would end the transaction.
constexpr const char* kCopyCharacters = "CREATE TEMPORARY TABLE temp_mp_chars AS SELECT * FROM mp_chars;";
constexpr const char* kDeleteCharacters = "DELETE FROM mp_chars;";
constexpr const char* kRestoreCharacters =
    "INSERT INTO mp_chars (id, charfile, mp_id, charname, credits, skilltree) "
    "SELECT ROW_NUMBER() OVER (ORDER BY id), charfile, mp_id, charname, credits, skilltree "
    "FROM temp_mp_chars;";
constexpr const char* kDropCopy = "DROP TEMPORARY TABLE temp_mp_chars;";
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

// The Discord link by account name in write-behind mode; an account without a
// row keeps the empty text.
RefreshedValues<std::string, std::string> discordLinks;

// The account's Discord link; empty when none. Throws on a database error.
std::string readDiscordAccount(const StoreSession& db, const std::string& accountName) {
  return db.query(statements::kDiscordAccount, {accountName}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("discord_account")) : std::string();
  });
}

// The type each character's file names ("" for none), in the list's order:
// read on the server thread before the rows are written.
std::vector<std::string> fileTypesOf(const std::vector<std::string>& charnames) {
  std::vector<std::string> types;
  types.reserve(charnames.size());
  for (const std::string& charname : charnames) {
    std::wstring fileType;
    HkFLIniGet(wideFromDb(charname), L"SKILLTREE", fileType);
    types.push_back(wstos(fileType));
  }
  return types;
}

// syncCharacters' statements, inside its transaction.
void rewriteCharacters(const StoreSession& db, const std::string& accountName,
                       const std::vector<std::string>& charnames, const std::vector<std::string>& charfiles,
                       const std::vector<std::string>& fileTypes) {
  std::map<std::string, std::string> storedTypes;
  for (const std::string& charfile : charfiles) {
    db.query(statements::kStoredSkillTree, {charfile}, [&](sql::ResultSet& rows) {
      if (rows.next()) storedTypes[charfile] = rows.getString("skilltree");
    });
  }

  db.update(statements::kDeleteAccountCharacters, {accountName});

  for (size_t i = 0; i < charnames.size(); ++i) {
    const std::string& charfile = charfiles[i];
    auto stored = storedTypes.find(charfile);
    std::string type = stored != storedTypes.end() ? stored->second : std::string();
    if (fileTypes[i] == kPveType || fileTypes[i] == kPvpType) type = fileTypes[i];
    db.update(statements::kInsertCharacter, {charfile, accountName, charnames[i], type});
  }
}

}  // namespace

void ensureAccount(const std::string& accountName) {
  // The look-up only decides the insert, so both run later in write-behind
  // mode.
  runStoreWrite("an account", [accountName](StoreSession& db) {
    const bool exists =
        db.query(statements::kFindAccount, {accountName}, [](sql::ResultSet& rows) { return rows.next(); });
    if (!exists) db.update(statements::kInsertAccount, {accountName});
  });
}

std::string getDiscordAccount(const std::string& accountName) {
  if (!writeBehindActive())
    return runStoreOperation(std::string(),
                             [&](StoreSession& db) { return readDiscordAccount(db, accountName); });
  if (const std::string* kept = discordLinks.find(accountName)) return *kept;
  const std::optional<std::string> read =
      runStoreOperation(std::optional<std::string>(),
                        [&](StoreSession& db) { return std::optional(readDiscordAccount(db, accountName)); });
  if (!read) return std::string();
  discordLinks.set(accountName, *read);
  return *read;
}

void refreshDiscordLinks() {
  if (!writeBehindActive()) return;
  // Named copies: a lambda cannot capture a structured binding everywhere.
  auto refresh = discordLinks.startRefresh();
  std::vector<std::string> accounts = std::move(refresh.first);
  const auto mark = refresh.second;
  if (accounts.empty()) return;
  queueRead(
      [accounts = std::move(accounts), mark](StoreSession& db) -> std::function<void()> {
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& accountName : accounts)
          found.emplace_back(accountName, readDiscordAccount(db, accountName));
        return
            [mark, found = std::move(found)]() mutable { discordLinks.applyRefresh(mark, std::move(found)); };
      },
      "refreshDiscordLinks");
}

void forgetDiscordLinks() {
  discordLinks.forget();
}

bool savePin(const std::string& accountName, const std::string& pin) {
  return runStoreWrite("a registration PIN", [accountName, pin](StoreSession& db) {
    db.update(statements::kSavePin, {accountName, pin});
  });
}

PinHolder findPinHolder(const std::string& accountName, const std::string& pin) {
  return runStoreOperation(PinHolder::unknown, [&](StoreSession& db) {
    return db.query(statements::kCountPinHolders, {pin, accountName}, [](sql::ResultSet& rows) {
      if (!rows.next()) return PinHolder::unknown;
      return rows.getInt(1) > 0 ? PinHolder::anotherAccount : PinHolder::none;
    });
  });
}

void syncCharacters(const std::string& accountName, const std::vector<std::string>& charnames,
                    const std::vector<std::string>& charfiles) {
  if (charnames.size() != charfiles.size()) {
    std::cerr << kUnequalListsLine << std::flush;
    return;
  }
  // The character files are the host's, read here; the stored types are read
  // with the rows they decide (in write-behind mode on the worker).
  std::vector<std::string> fileTypes = fileTypesOf(charnames);
  // A type the file decides is the character's type from now on.
  for (std::size_t i = 0; i < charfiles.size(); ++i)
    if (fileTypes[i] == kPveType || fileTypes[i] == kPvpType) noteCharacterType(charfiles[i], fileTypes[i]);
  runStoreWriteTransaction("an account's characters", [accountName, charnames, charfiles,
                                                       fileTypes = std::move(fileTypes)](StoreSession& db) {
    rewriteCharacters(db, accountName, charnames, charfiles, fileTypes);
  });
}

void updateCharacterCredits(const std::map<std::string, int32_t>& creditsByCharname) {
  runStoreWrite("the characters' credits", [creditsByCharname](StoreSession& db) {
    for (const auto& [charname, credits] : creditsByCharname)
      db.update(statements::kUpdateCredits, {credits, charname});
  });
}

void rebuildCharacterIndex() {
  runStoreOperation([](StoreSession& db) {
    DbPlainStatement statement(db.connection().createStatement());
    {
      DbTransaction transaction(db.connection());
      statement->execute(statements::kCopyCharacters);
      statement->execute(statements::kDeleteCharacters);
      statement->execute(statements::kRestoreCharacters);
      statement->execute(statements::kDropCopy);
      transaction.commit();
    }
    statement->execute(statements::kResetCounter);
    ConPrint(std::wstring(L"Index of mp_chars table has been rebuilt and AUTO_INCREMENT reset.\n"));
  });
}
