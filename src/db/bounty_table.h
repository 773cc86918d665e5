// The bounty table (bountyhunt) in memory, for write-behind mode: its rows in
// the order the database gives them (the table has no primary key, so its
// rows come in the order they were inserted; an update keeps a row's place),
// changed as the store's own writes change the table, and read again now and
// then through the queue, because other servers sharing the database place
// bounties too. A re-read never undoes a local change made after it was
// queued: every local write takes the next number of a sequence, kept per
// character (a deleted one keeps its number too), and a re-read queued at
// number S takes the database's rows only for characters whose number is at
// most S. Used by the server thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One row of bountyhunt.
struct BountyRow {
  std::string charfile;
  std::string charname;
  int64_t credits = 0;
};

class BountyTable {
 public:
  // Where a re-read stands: the sequence number when it was queued and the
  // generation (see forget()) it belongs to.
  struct Mark {
    uint64_t sequence = 0;
    uint64_t generation = 0;
  };

  // True once the rows were read; until then the table knows nothing.
  bool loaded() const { return loaded_; }
  // Takes `rows`, all of the table as a read made after every queued write
  // found it.
  void load(std::vector<BountyRow> rows);
  // The rows in the database's order (empty until loaded).
  const std::vector<BountyRow>& rows() const { return rows_; }
  // The first row of the character (the one the database reads first), if any.
  const BountyRow* find(const std::string& charfile) const;

  // What addBounty does to the table: every row of the character gets the
  // first row's sum plus `amount` (wrapping as two's complement) and the new
  // name; a character without a row gets one, at the end.
  void add(const std::string& charfile, const std::string& charname, int64_t amount);
  // What deleteBounty does: every row of the character goes.
  void remove(const std::string& charfile);

  // The mark of a re-read queued now.
  Mark startRefresh() const { return {sequence_, generation_}; }
  // Takes the rows a re-read marked `mark` found, keeping for each character
  // changed here after the mark its local rows: in place where the database
  // has the character's row from before, at the end where the change inserted
  // one. A re-read older than the rows held, or from before forget(), is
  // ignored; so is one that arrives before the first read while a character
  // was changed after its mark.
  void applyRefresh(const Mark& mark, std::vector<BountyRow> found);

  // Drops the rows, so that the next use reads the table again.
  void forget();

 private:
  // True when the character changed here after `sequence`.
  bool changedAfter(const std::string& charfile, uint64_t sequence) const;

  std::vector<BountyRow> rows_;
  std::vector<uint64_t> insertedAt_;  // per row: the sequence number of its local insert, 0 for one read
  std::map<std::string, uint64_t> lastWrite_;
  uint64_t sequence_ = 0;
  uint64_t generation_ = 0;
  uint64_t contentsAt_ = 0;  // the sequence number of the rows held
  bool loaded_ = false;
};

// Two's-complement addition: a sum past the 64-bit range wraps instead of
// being undefined.
int64_t wrappingSum(int64_t a, int64_t b);
