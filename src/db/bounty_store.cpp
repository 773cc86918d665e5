#include "db/bounty_store.h"

#include <optional>

#include "db/bounty_table.h"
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
// The whole table for write-behind mode, in the order kListBounties gives it
// (both read every row along the table's own order).
constexpr const char* kBountyRows = "SELECT charfile, charname, credits FROM bountyhunt";
}  // namespace statements

constexpr const char* kBountyKind = "BOUNTY";

// The table in memory in write-behind mode.
BountyTable bountyTable;

// Reads every row of the table into `rows` (those before a database error
// stay when it throws).
void readBountyRows(const StoreSession& db, std::vector<BountyRow>& rows) {
  db.query(statements::kBountyRows, {}, [&](sql::ResultSet& found) {
    while (found.next())
      rows.push_back({found.getString("charfile"), found.getString("charname"), found.getInt64("credits")});
  });
}

// The table in memory, read first when it is not (one waiting read); null
// when that read failed (reported), with what it read before in `partial`.
const BountyTable* loadedBountyTable(std::vector<BountyRow>* partial = nullptr) {
  if (bountyTable.loaded()) return &bountyTable;
  std::vector<BountyRow> rows;
  const bool read = runStoreOperation(false, [&](StoreSession& db) {
    readBountyRows(db, rows);
    return true;
  });
  if (!read) {
    if (partial) *partial = std::move(rows);
    return nullptr;
  }
  bountyTable.load(std::move(rows));
  return &bountyTable;
}

BountyEntry entryOf(const std::string& charname, int64_t credits) {
  return {kBountyKind, charname, static_cast<int32_t>(static_cast<uint32_t>(credits))};
}

// addBounty's statements: the sum is read and written in one go on the
// operation's connection (in write-behind mode on the worker, against what
// the database holds then).
void storeBountyAddition(const StoreSession& db, const std::string& charfile, const std::string& charname,
                         int64_t amount) {
  const std::optional<int64_t> stored =
      db.query(statements::kBountyCredits, {charfile}, [](sql::ResultSet& rows) -> std::optional<int64_t> {
        if (!rows.next()) return std::nullopt;
        return rows.getInt64("credits");
      });
  if (stored)
    db.update(statements::kUpdateBounty, {wrappingSum(*stored, amount), charname, charfile});
  else
    db.update(statements::kInsertBounty, {charfile, amount, charname});
}

}  // namespace

bool hasBounty(const std::string& charfile) {
  if (writeBehindActive()) {
    const BountyTable* table = loadedBountyTable();
    return table && table->find(charfile);
  }
  return runStoreOperation(false, [&](StoreSession& db) {
    return db.query(statements::kCountBounties, {charfile},
                    [](sql::ResultSet& rows) { return rows.next() && rows.getInt(1) > 0; });
  });
}

int64_t getBountyCredits(const std::string& charfile) {
  if (writeBehindActive()) {
    const BountyTable* table = loadedBountyTable();
    const BountyRow* row = table ? table->find(charfile) : nullptr;
    return row ? row->credits : 0;
  }
  return runStoreOperation(int64_t{0}, [&](StoreSession& db) {
    return db.query(statements::kBountyCredits, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? static_cast<int64_t>(rows.getInt64("credits")) : int64_t{0};
    });
  });
}

bool addBounty(const std::string& charfile, const std::string& charname, int64_t amount) {
  if (writeBehindActive()) bountyTable.add(charfile, charname, amount);
  return runStoreWrite("a bounty order", [charfile, charname, amount](StoreSession& db) {
    storeBountyAddition(db, charfile, charname, amount);
  });
}

std::vector<BountyEntry> listBounties() {
  std::vector<BountyEntry> entries;
  if (writeBehindActive()) {
    std::vector<BountyRow> partial;
    const BountyTable* table = loadedBountyTable(&partial);
    for (const BountyRow& row : table ? table->rows() : partial)
      entries.push_back(entryOf(row.charname, row.credits));
    return entries;
  }
  runStoreOperation([&](StoreSession& db) {
    db.query(statements::kListBounties, {}, [&](sql::ResultSet& rows) {
      while (rows.next()) {
        entries.push_back(entryOf(rows.getString("charname"), rows.getInt64("credits")));
      }
    });
  });
  return entries;
}

void deleteBounty(const std::string& charfile) {
  if (writeBehindActive()) bountyTable.remove(charfile);
  runStoreWrite("a bounty payout",
                [charfile](StoreSession& db) { db.update(statements::kDeleteBounty, {charfile}); });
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
  const ClearedBounty cleared = runStoreTransaction(ClearedBounty{}, [&](StoreSession& db) {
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
  // The database holds no bounty of the character now.
  if (writeBehindActive() && cleared.done) bountyTable.remove(charfile);
  return cleared;
}

void refreshBounties() {
  if (!writeBehindActive()) return;
  const BountyTable::Mark mark = bountyTable.startRefresh();
  queueRead(
      [mark](StoreSession& db) -> std::function<void()> {
        std::vector<BountyRow> rows;
        readBountyRows(db, rows);
        return [mark, rows = std::move(rows)]() mutable { bountyTable.applyRefresh(mark, std::move(rows)); };
      },
      "refreshBounties");
}

void forgetBounties() {
  bountyTable.forget();
}
