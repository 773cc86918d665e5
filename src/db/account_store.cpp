#include "db/account_store.h"

#include <iostream>

#include "db/connection.h"
#include "db/db_text.h"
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

// A transaction on one connection that is rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sql::Connection& connection) : connection_(connection) {
    connection_.setAutoCommit(false);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (committed_) return;
    try {
      connection_.rollback();
    } catch (const sql::SQLException&) {
      // The connection is gone; the server drops the open transaction.
    }
  }
  void commit() {
    connection_.commit();
    connection_.setAutoCommit(true);
    committed_ = true;
  }

 private:
  sql::Connection& connection_;
  bool committed_ = false;
};

}  // namespace

void ensureAccount(const std::string& accountName) {
  try {
    DbConnection connection = openDbConnection();
    bool exists = false;
    {
      DbStatement find = prepare(*connection, statements::kFindAccount);
      find->setString(1, accountName);
      DbResult rows(find->executeQuery());
      exists = rows->next();
    }
    if (!exists) {
      DbStatement insert = prepare(*connection, statements::kInsertAccount);
      insert->setString(1, accountName);
      insert->executeUpdate();
    }
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

std::string getDiscordAccount(const std::string& accountName) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kDiscordAccount);
    query->setString(1, accountName);
    DbResult rows(query->executeQuery());
    if (rows->next()) return rows->getString("discord_account");
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return "";
}

bool savePin(const std::string& accountName, const std::string& pin) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement upsert = prepare(*connection, statements::kSavePin);
    upsert->setString(1, accountName);
    upsert->setString(2, pin);
    upsert->executeUpdate();
    return true;
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
    return false;
  }
}

PinHolder findPinHolder(const std::string& accountName, const std::string& pin) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kCountPinHolders);
    query->setString(1, pin);
    query->setString(2, accountName);
    DbResult rows(query->executeQuery());
    if (!rows->next()) return PinHolder::unknown;
    return rows->getInt(1) > 0 ? PinHolder::anotherAccount : PinHolder::none;
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
    return PinHolder::unknown;
  }
}

void syncCharacters(const std::string& accountName, const std::vector<std::string>& charnames,
                    const std::vector<std::string>& charfiles) {
  if (charnames.size() != charfiles.size()) {
    std::cerr << kUnequalListsLine << std::flush;
    return;
  }
  try {
    DbConnection connection = openDbConnection();
    Transaction transaction(*connection);

    std::map<std::string, std::string> storedTypes;
    for (const std::string& charfile : charfiles) {
      DbStatement query = prepare(*connection, statements::kStoredSkillTree);
      query->setString(1, charfile);
      DbResult rows(query->executeQuery());
      if (rows->next()) storedTypes[charfile] = rows->getString("skilltree");
    }

    {
      DbStatement remove = prepare(*connection, statements::kDeleteAccountCharacters);
      remove->setString(1, accountName);
      remove->executeUpdate();
    }

    for (size_t i = 0; i < charnames.size(); ++i) {
      const std::string& charname = charnames[i];
      const std::string& charfile = charfiles[i];
      std::wstring fileType;
      HkFLIniGet(wideFromDb(charname), L"SKILLTREE", fileType);

      auto stored = storedTypes.find(charfile);
      std::string type = stored != storedTypes.end() ? stored->second : std::string();
      const std::string narrowFileType = wstos(fileType);
      if (narrowFileType == kPveType || narrowFileType == kPvpType) type = narrowFileType;

      DbStatement insert = prepare(*connection, statements::kInsertCharacter);
      insert->setString(1, charfile);
      insert->setString(2, accountName);
      insert->setString(3, charname);
      insert->setString(4, type);
      insert->executeUpdate();
    }

    transaction.commit();
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

void updateCharacterCredits(const std::map<std::string, int32_t>& creditsByCharname) {
  try {
    DbConnection connection = openDbConnection();
    for (const auto& [charname, credits] : creditsByCharname) {
      DbStatement update = prepare(*connection, statements::kUpdateCredits);
      update->setInt(1, credits);
      update->setString(2, charname);
      update->executeUpdate();
    }
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

void rebuildCharacterIndex() {
  try {
    DbConnection connection = openDbConnection();
    DbPlainStatement statement(connection->createStatement());
    {
      Transaction transaction(*connection);
      statement->execute(statements::kCopyCharacters);
      statement->execute(statements::kDeleteCharacters);
      statement->execute(statements::kRestoreCharacters);
      statement->execute(statements::kDropCopy);
      transaction.commit();
    }
    statement->execute(statements::kResetCounter);
    ConPrint(std::wstring(L"Index of mp_chars table has been rebuilt and AUTO_INCREMENT reset.\n"));
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}
