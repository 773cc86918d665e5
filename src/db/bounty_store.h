// The store of open bounties on characters (table bountyhunt). A character
// is its character file name; texts are UTF-8 (db/db_text.h). In write-behind
// mode the whole table is kept in memory (db/bounty_table.h): read when first
// needed, changed by this store's writes, which are queued, and read again by
// refreshBounties(); hasBounty, getBountyCredits and listBounties answer from
// it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One row of the bounty list.
struct BountyEntry {
  std::string kind;      // always "BOUNTY"
  std::string charname;  // the character that carries the bounty
  int32_t credits = 0;   // the low 32 bits of the stored sum
};

// True when the character carries a bounty; false on a database error.
bool hasBounty(const std::string& charfile);
// The character's bounty sum; 0 when none (or on a database error).
int64_t getBountyCredits(const std::string& charfile);
// Adds to the character's bounty (one row per character), renaming it; false
// when a database error kept the amount from being stored (in write-behind
// mode true: queued, so it will be).
bool addBounty(const std::string& charfile, const std::string& charname, int64_t amount);
// Every bounty in the order the database gives them; on a database error the
// entries read before it.
std::vector<BountyEntry> listBounties();
// Removes the character's bounty.
void deleteBounty(const std::string& charfile);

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
  bool done = false;    // false: a database error (reported), nothing changed
  bool found = false;   // the character carried a bounty, now removed
  int64_t credits = 0;  // its sum
};

// Removes the character's bounty without paying it to anyone (at once, in
// every mode).
ClearedBounty clearBounty(const std::string& charfile);

// In write-behind mode: queues a re-read of the table, which replaces the
// rows in memory except those the store changed after it was queued.
void refreshBounties();
// Drops the table kept in memory; the next use reads it again.
void forgetBounties();
