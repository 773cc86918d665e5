/*
 * Stores bounties and the claims hunters gain on them. Most changes are submitted as a WriteRecord
 * whose kind selects an entry of kWrites, either one statement bound to the record's values or a
 * function. A claim moves the sum from bountyhunt to vexa_bounty_claims; readBountyClaims then
 * lists it for its server until removeBountyClaim deletes it. clearBounty instead runs its own
 * transaction, since its caller needs the sum at once. Readers ending in "In" work on a session
 * the caller already holds.
 */
#include "db/bounty_store.h"

#include <optional>

#include "db/connection.h"
#include "db/store_operation.h"

namespace {

// The statements of the bounty store.
namespace statements {
// bind: charfile, amount, charname
constexpr const char* kAddBounty =
    "INSERT INTO bountyhunt (charfile, credits, charname) VALUES (?, ?, ?) "
    "ON DUPLICATE KEY UPDATE credits = credits + VALUES(credits), charname = VALUES(charname)";
constexpr const char* kDeleteBounty = "DELETE FROM bountyhunt WHERE charfile = ?";
constexpr const char* kBounty = "SELECT id, charfile, charname, credits FROM bountyhunt WHERE charfile = ?";
constexpr const char* kBounties = "SELECT id, charfile, charname, credits FROM bountyhunt ORDER BY id";
constexpr const char* kListBountySums =
    "SELECT charfile, charname, credits FROM bountyhunt ORDER BY charname, charfile";
// The lock keeps an order from raising the sum between this read and the delete; without it,
// credits could vanish that the caller was never told of.
constexpr const char* kBountyCreditsForUpdate =
    "SELECT credits FROM bountyhunt WHERE charfile = ? FOR UPDATE";
// bind: the row's id
constexpr const char* kDeleteBountyRow = "DELETE FROM bountyhunt WHERE id = ?";
// bind: server, charfile, charname, hunter's charfile, hunter's name, credits
constexpr const char* kAddClaim =
    "INSERT INTO vexa_bounty_claims (server, charfile, charname, hunter_charfile, hunter_name, credits) "
    "VALUES (?, ?, ?, ?, ?, ?)";
constexpr const char* kRemoveClaim = "DELETE FROM vexa_bounty_claims WHERE id = ?";
constexpr const char* kClaims =
    "SELECT id, charfile, charname, hunter_charfile, hunter_name, credits FROM vexa_bounty_claims "
    "WHERE server = ? ORDER BY id";
constexpr const char* kBountyRowForUpdate =
    "SELECT id, credits FROM bountyhunt WHERE charfile = ? FOR UPDATE";
}  // namespace statements

// The values of a claim: charfile, charname, hunter's charfile, hunter's
// name, server.
enum ClaimValue : std::size_t {
  // These positions must match the value list in claimBounty, since runClaim reads by index. The
  // server comes last here but is the first column bound in kAddClaim.
  kClaimCharfile,
  kClaimCharname,
  kClaimHunterFile,
  kClaimHunterName,
  kClaimServer
};

// The claim: the row's sum is read and locked, the row taken and the claim
// recorded, all in the batch's transaction.
void runClaim(const StoreSession& db, const WriteRecord& record) {
  const std::string& charfile = textValue(record, kClaimCharfile);
  std::optional<std::pair<int64_t, int64_t>> row;  // id, credits
  db.query(statements::kBountyRowForUpdate, {charfile}, [&](sql::ResultSet& rows) {
    if (rows.next()) row.emplace(rows.getInt64("id"), rows.getInt64("credits"));
  });
  // No row means the bounty is already gone, so a second claim on the same character records
  // nothing and the sum cannot be claimed twice.
  if (!row) return;
  db.update(statements::kDeleteBountyRow, {row->first});
  // The sum comes from the locked row, not from the caller. Orders of 3000 and 2000 applied before
  // the claim give a claim of 5000, even if the claimant had seen just the first.
  db.update(statements::kAddClaim,
            {textValue(record, kClaimServer), charfile, textValue(record, kClaimCharname),
             textValue(record, kClaimHunterFile), textValue(record, kClaimHunterName), row->second});
}

constexpr const char* kBountyKind = "BOUNTY";

// bountyPayout and bountyCleared share one DELETE but stay separate kinds, so a record still tells
// a paid bounty from a cleared one.
constexpr WriteStatement kWrites[] = {
    {WriteKind::bountyOrder, statements::kAddBounty, nullptr},
    {WriteKind::bountyPayout, statements::kDeleteBounty, nullptr},
    {WriteKind::bountyCleared, statements::kDeleteBounty, nullptr},
    {WriteKind::bountyClaim, nullptr, runClaim},
    {WriteKind::bountyClaimPaid, statements::kRemoveClaim, nullptr},
};

BountyRow rowOf(sql::ResultSet& rows) {
  return {static_cast<uint64_t>(rows.getInt64("id")), rows.getString("charfile"), rows.getString("charname"),
          rows.getInt64("credits")};
}

}  // namespace

BountyEntry bountyEntryOf(const BountyRow& row) {
  // Keeps the low 32 bits of the sum: 3000000000 becomes -1294967296. Code that needs the full
  // amount must take it from the BountyRow.
  return {kBountyKind, row.charname, static_cast<int32_t>(static_cast<uint32_t>(row.credits))};
}

WriteOutcome addBounty(const std::string& charfile, const std::string& charname, int64_t amount,
                       const std::string& payerCharfile, const std::string& payerName) {
  WriteAbout about{charfile, charname, amount, 0, payerCharfile, payerName};
  // The bound values follow the placeholders of kAddBounty: charfile, amount, charname. A second
  // order for the same file adds up, so 1000 and then 500 leave 1500 under the newer name. The
  // payer is carried in the about part alone and is not stored in the row.
  return submitWrite({WriteKind::bountyOrder, {charfile, amount, charname}, std::move(about)});
}

WriteOutcome deleteBounty(const std::string& charfile, const std::string& charname, int64_t paid) {
  // The paid sum describes the write and is not compared with the row; the delete takes whatever
  // the row holds by then.
  return submitWrite({WriteKind::bountyPayout, {charfile}, aboutCharacter(charfile, charname, paid)});
}

WriteOutcome claimBounty(const std::string& charfile, const std::string& charname,
                         const std::string& hunterCharfile, const std::string& hunterName,
                         const std::string& server) {
  return submitWrite({WriteKind::bountyClaim,
                      {charfile, charname, hunterCharfile, hunterName, server},
                      aboutCharacter(charfile, charname)});
}

WriteOutcome removeBountyClaim(const BountyClaim& claim) {
  // The claim's id is the one bound value, so other claims of the same hunter stay. The write is
  // described by the hunter, who receives the credits, not by the target.
  return submitWrite({WriteKind::bountyClaimPaid,
                      {claim.id},
                      aboutCharacter(claim.hunterCharfile, claim.hunterName, claim.credits)});
}

std::vector<BountyClaim> readBountyClaimsIn(const StoreSession& db, const std::string& server) {
  return db.query(statements::kClaims, {server}, [](sql::ResultSet& rows) {
    std::vector<BountyClaim> claims;
    while (rows.next())
      claims.push_back({rows.getInt64("id"), rows.getString("charfile"), rows.getString("charname"),
                        rows.getString("hunter_charfile"), rows.getString("hunter_name"),
                        rows.getInt64("credits")});
    return claims;
  });
}

StoreRead<std::vector<BountyClaim>> readBountyClaims(const std::string& server) {
  using Read = StoreRead<std::vector<BountyClaim>>;
  // An empty Read means the database failed, while a Read holding an empty vector means no claims
  // are open; callers must keep the two apart.
  return runStoreOperation(Read(), [&](StoreSession& db) { return Read(readBountyClaimsIn(db, server)); });
}

StoreRead<std::optional<BountyRow>> readBounty(const std::string& charfile) {
  using Read = StoreRead<std::optional<BountyRow>>;
  return runStoreOperation(Read(), [&](StoreSession& db) {
    // Two layers of result: the outer one is empty after a database error, the inner one when the
    // character has no bounty.
    return Read(db.query(statements::kBounty, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? std::optional<BountyRow>(rowOf(rows)) : std::nullopt;
    }));
  });
}

std::vector<BountyRow> readBountiesIn(const StoreSession& db) {
  return db.query(statements::kBounties, {}, [](sql::ResultSet& rows) {
    std::vector<BountyRow> all;
    while (rows.next()) all.push_back(rowOf(rows));
    return all;
  });
}

StoreRead<std::vector<BountyRow>> readBounties() {
  using Read = StoreRead<std::vector<BountyRow>>;
  return runStoreOperation(Read(), [](StoreSession& db) { return Read(readBountiesIn(db)); });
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

StoreRead<ClearedBounty> clearBounty(const std::string& charfile) {
  const StoreRead<ClearedBounty> cleared =
      runStoreTransaction(StoreRead<ClearedBounty>(), [&](StoreSession& db) {
        ClearedBounty cleared;
        db.query(statements::kBountyCreditsForUpdate, {charfile}, [&](sql::ResultSet& rows) {
          if (!rows.next()) return;
          cleared.found = true;
          cleared.credits = rows.getInt64("credits");
        });
        if (cleared.found) db.update(statements::kDeleteBounty, {charfile});
        return StoreRead<ClearedBounty>(cleared);
      });
  // Noted after the transaction has returned a result, so a failed one leaves no trace of a
  // clearing that did not happen. It is also noted when no row was found; callers learn that from
  // the found field.
  if (cleared) noteCommittedWrite({WriteKind::bountyCleared, {charfile}, aboutCharacter(charfile)});
  return cleared;
}

std::span<const WriteStatement> bountyWrites() {
  return kWrites;
}
