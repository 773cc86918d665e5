#include "db/bounty_store.h"

#include <optional>

#include "db/connection.h"
#include "db/store_operation.h"

namespace {

// The statements of the bounty store.
namespace statements {
constexpr const char* kCountBounties = "SELECT COUNT(*) FROM bountyhunt WHERE charfile = ?";
constexpr const char* kBountyCredits = "SELECT credits FROM bountyhunt WHERE charfile = ?";
constexpr const char* kUpdateBounty = "UPDATE bountyhunt SET credits = ?, charname = ? WHERE charfile = ?";
constexpr const char* kInsertBounty = "INSERT INTO bountyhunt (charfile, credits, charname) VALUES (?, ?, ?)";
constexpr const char* kListBounties = "SELECT charname, credits FROM bountyhunt";
constexpr const char* kDeleteBounty = "DELETE FROM bountyhunt WHERE charfile = ?";
constexpr const char* kListBountySums =
    "SELECT charfile, charname, credits FROM bountyhunt ORDER BY charname, charfile";
constexpr const char* kBountyCreditsForUpdate =
    "SELECT credits FROM bountyhunt WHERE charfile = ? FOR UPDATE";
}  // namespace statements

constexpr const char* kBountyKind = "BOUNTY";

// Two's-complement addition: a sum past the 64-bit range wraps instead of
// being undefined.
int64_t wrappingSum(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

bool hasBounty(const std::string& charfile) {
  return runStoreOperation(false, [&](StoreSession& db) {
    return db.query(statements::kCountBounties, {charfile},
                    [](sql::ResultSet& rows) { return rows.next() && rows.getInt(1) > 0; });
  });
}

int64_t getBountyCredits(const std::string& charfile) {
  return runStoreOperation(int64_t{0}, [&](StoreSession& db) {
    return db.query(statements::kBountyCredits, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? static_cast<int64_t>(rows.getInt64("credits")) : int64_t{0};
    });
  });
}

bool addBounty(const std::string& charfile, const std::string& charname, int64_t amount) {
  return runStoreOperation(false, [&](StoreSession& db) {
    const std::optional<int64_t> stored =
        db.query(statements::kBountyCredits, {charfile}, [](sql::ResultSet& rows) -> std::optional<int64_t> {
          if (!rows.next()) return std::nullopt;
          return rows.getInt64("credits");
        });
    if (stored)
      db.update(statements::kUpdateBounty, {wrappingSum(*stored, amount), charname, charfile});
    else
      db.update(statements::kInsertBounty, {charfile, amount, charname});
    return true;
  });
}

std::vector<BountyEntry> listBounties() {
  std::vector<BountyEntry> entries;
  runStoreOperation([&](StoreSession& db) {
    db.query(statements::kListBounties, {}, [&](sql::ResultSet& rows) {
      while (rows.next()) {
        const int64_t credits = rows.getInt64("credits");
        entries.push_back(
            {kBountyKind, rows.getString("charname"), static_cast<int32_t>(static_cast<uint32_t>(credits))});
      }
    });
  });
  return entries;
}

void deleteBounty(const std::string& charfile) {
  runStoreOperation([&](StoreSession& db) { db.update(statements::kDeleteBounty, {charfile}); });
}

std::optional<std::vector<BountySum>> listBountySums() {
  return runStoreOperation(std::optional<std::vector<BountySum>>(), [](StoreSession& db) {
    return db.query(statements::kListBountySums, {}, [](sql::ResultSet& rows) {
      std::vector<BountySum> sums;
      while (rows.next())
        sums.push_back({rows.getString("charfile"), rows.getString("charname"), rows.getInt64("credits")});
      return std::optional(std::move(sums));
    });
  });
}

ClearedBounty clearBounty(const std::string& charfile) {
  return runStoreTransaction(ClearedBounty{}, [&](StoreSession& db) {
    ClearedBounty cleared{true};
    db.query(statements::kBountyCreditsForUpdate, {charfile}, [&](sql::ResultSet& rows) {
      while (rows.next()) {
        cleared.found = true;
        cleared.credits = wrappingSum(cleared.credits, rows.getInt64("credits"));
      }
    });
    if (cleared.found) db.update(statements::kDeleteBounty, {charfile});
    return cleared;
  });
}
