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
