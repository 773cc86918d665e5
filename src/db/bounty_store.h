// The store of open bounties on characters (table bountyhunt, one row per
// character). A character is its character file name; texts are UTF-8
// (db/db_text.h). Plain SQL, the same in every connection mode; what the
// features read goes through db/store_memory.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/store_result.h"
#include "db/store_writes.h"

class StoreSession;

// One row of bountyhunt.
struct BountyRow {
  uint64_t id = 0;  // the row's number: the rows' order is the order they were made in
  std::string charfile;
  std::string charname;
  int64_t credits = 0;
};

// One row of the bounty list.
struct BountyEntry {
  std::string kind;      // always "BOUNTY"
  std::string charname;  // the character that carries the bounty
  int32_t credits = 0;   // the low 32 bits of the stored sum
};

// The list entry of a row.
BountyEntry bountyEntryOf(const BountyRow& row);

// Adds to the character's bounty (its row made when it has none), renaming
// it. The payer is who ordered it, refunded should it be refused; a sum that
// would leave the 64-bit range is refused.
WriteOutcome addBounty(const std::string& charfile, const std::string& charname, int64_t amount,
                       const std::string& payerCharfile = {}, const std::string& payerName = {});
// Removes the character's bounty once `paid` credits of it were paid out.
WriteOutcome deleteBounty(const std::string& charfile, const std::string& charname = {}, int64_t paid = 0);

// A bounty that a game server claimed for a hunter and has not paid yet
// (table vexa_bounty_claims).
struct BountyClaim {
  int64_t id = 0;
  std::string charfile;  // the character that carried the bounty
  std::string charname;
  std::string hunterCharfile;  // the character that destroyed it, to be paid
  std::string hunterName;
  int64_t credits = 0;  // the whole sum the bounty held when it was claimed
};

// Claims the character's bounty for the hunter on behalf of `server`: in one
// transaction its row is taken and a claim of its whole sum recorded, so
// only one kill on one server ever claims it. Without a row it changes
// nothing. What was claimed is read with readBountyClaims and paid once.
WriteOutcome claimBounty(const std::string& charfile, const std::string& charname,
                         const std::string& hunterCharfile, const std::string& hunterName,
                         const std::string& server);
// Removes a claim once its hunter is paid (`about` names him and the sum).
WriteOutcome removeBountyClaim(const BountyClaim& claim);
// The server's claims not yet removed, oldest first; throws on a database error.
std::vector<BountyClaim> readBountyClaimsIn(const StoreSession& db, const std::string& server);
// The same as one store operation; nothing on a database error (reported).
StoreRead<std::vector<BountyClaim>> readBountyClaims(const std::string& server);

// The character's row; an inner nothing when it carries no bounty. Nothing on
// a database error (reported on the console).
StoreRead<std::optional<BountyRow>> readBounty(const std::string& charfile);
// Every row in the order they were made; nothing on a database error.
StoreRead<std::vector<BountyRow>> readBounties();
// The same on an operation's session; throws on a database error.
std::vector<BountyRow> readBountiesIn(const StoreSession& db);

// One open bounty with its whole sum, for the operators.
struct BountySum {
  std::string charfile;
  std::string charname;
  int64_t credits = 0;
};

// Every open bounty with its whole sum, by character name; nothing on a
// database error (reported on the console).
std::optional<std::vector<BountySum>> listBountySums();

// What clearing a character's bounty did.
struct ClearedBounty {
  bool found = false;   // the character carried a bounty, now removed
  int64_t credits = 0;  // its sum
};

// Removes the character's bounty without paying it to anyone (at once, in
// every mode); nothing on a database error (reported), when nothing changed.
StoreRead<ClearedBounty> clearBounty(const std::string& charfile);

// The bounty store's writes.
std::span<const WriteStatement> bountyWrites();
