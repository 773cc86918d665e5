#include "db/bounty_store.h"

#include "db/connection.h"

namespace {

// The statements of the bounty store.
namespace statements {
constexpr const char* kCountBounties = "SELECT COUNT(*) FROM bountyhunt WHERE charfile = ?";
constexpr const char* kBountyCredits = "SELECT credits FROM bountyhunt WHERE charfile = ?";
constexpr const char* kUpdateBounty = "UPDATE bountyhunt SET credits = ?, charname = ? WHERE charfile = ?";
constexpr const char* kInsertBounty = "INSERT INTO bountyhunt (charfile, credits, charname) VALUES (?, ?, ?)";
constexpr const char* kListBounties = "SELECT charname, credits FROM bountyhunt";
constexpr const char* kDeleteBounty = "DELETE FROM bountyhunt WHERE charfile = ?";
}  // namespace statements

constexpr const char* kBountyKind = "BOUNTY";

// Two's-complement addition: a sum past the 64-bit range wraps instead of
// being undefined.
int64_t wrappingSum(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

bool hasBounty(const std::string& charfile) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kCountBounties);
    query->setString(1, charfile);
    DbResult rows(query->executeQuery());
    if (rows->next()) return rows->getInt(1) > 0;
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return false;
}

int64_t getBountyCredits(const std::string& charfile) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kBountyCredits);
    query->setString(1, charfile);
    DbResult rows(query->executeQuery());
    if (rows->next()) return rows->getInt64("credits");
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return 0;
}

bool addBounty(const std::string& charfile, const std::string& charname, int64_t amount) {
  try {
    DbConnection connection = openDbConnection();
    bool found = false;
    int64_t stored = 0;
    {
      DbStatement query = prepare(*connection, statements::kBountyCredits);
      query->setString(1, charfile);
      DbResult rows(query->executeQuery());
      if (rows->next()) {
        found = true;
        stored = rows->getInt64("credits");
      }
    }
    if (found) {
      DbStatement update = prepare(*connection, statements::kUpdateBounty);
      update->setInt64(1, wrappingSum(stored, amount));
      update->setString(2, charname);
      update->setString(3, charfile);
      update->executeUpdate();
    } else {
      DbStatement insert = prepare(*connection, statements::kInsertBounty);
      insert->setString(1, charfile);
      insert->setInt64(2, amount);
      insert->setString(3, charname);
      insert->executeUpdate();
    }
    return true;
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return false;
}

std::vector<BountyEntry> listBounties() {
  std::vector<BountyEntry> entries;
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kListBounties);
    DbResult rows(query->executeQuery());
    while (rows->next()) {
      const int64_t credits = rows->getInt64("credits");
      entries.push_back(
          {kBountyKind, rows->getString("charname"), static_cast<int32_t>(static_cast<uint32_t>(credits))});
    }
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return entries;
}

void deleteBounty(const std::string& charfile) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement remove = prepare(*connection, statements::kDeleteBounty);
    remove->setString(1, charfile);
    remove->executeUpdate();
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}
