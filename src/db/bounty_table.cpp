/*
 * Keeps an in-memory copy of the bounty rows in step with local writes and with re-reads that
 * arrive late. add() and remove() stamp the character with the next sequence number;
 * applyRefresh() compares those stamps with a re-read's mark to decide, per character, whether the
 * database's rows or the local ones stand. rows_ and insertedAt_ run in parallel, so whatever
 * changes one must change the other.
 */
#include "db/bounty_table.h"

#include <set>
#include <utility>

int64_t wrappingSum(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

void BountyTable::load(std::vector<BountyRow> rows) {
  rows_ = std::move(rows);
  insertedAt_.assign(rows_.size(), 0);
  loaded_ = true;
  // Newer than every re-read queued so far.
  contentsAt_ = ++sequence_;
}

const BountyRow* BountyTable::find(const std::string& charfile) const {
  for (const BountyRow& row : rows_)
    if (row.charfile == charfile) return &row;
  return nullptr;
}

void BountyTable::add(const std::string& charfile, const std::string& charname, int64_t amount) {
  const uint64_t number = ++sequence_;
  lastWrite_[charfile] = number;
  // The stamp is kept even with no rows held: applyRefresh() needs it to turn away a first read
  // queued before this write.
  if (!loaded_) return;
  if (const BountyRow* first = find(charfile)) {
    // Taken before the loop, which overwrites the row `first` points to: rows of 100 and 40 plus
    // 10 both become 110.
    const int64_t sum = wrappingSum(first->credits, amount);
    for (BountyRow& row : rows_) {
      if (row.charfile != charfile) continue;
      row.credits = sum;
      row.charname = charname;
    }
    return;
  }
  rows_.push_back({charfile, charname, amount});
  insertedAt_.push_back(number);
}

void BountyTable::remove(const std::string& charfile) {
  lastWrite_[charfile] = ++sequence_;
  if (!loaded_) return;
  // Backwards, so that an erase shifts only rows already checked.
  for (std::size_t i = rows_.size(); i-- > 0;) {
    if (rows_[i].charfile != charfile) continue;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
    insertedAt_.erase(insertedAt_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool BountyTable::changedAfter(const std::string& charfile, uint64_t sequence) const {
  auto found = lastWrite_.find(charfile);
  return found != lastWrite_.end() && found->second > sequence;
}

void BountyTable::applyRefresh(const Mark& mark, std::vector<BountyRow> found) {
  if (mark.generation != generation_) return;
  if (!loaded_) {
    // With no local rows to merge, a read marked 4 cannot show a write numbered 5, so the table
    // stays unloaded.
    for (const auto& [charfile, number] : lastWrite_)
      if (number > mark.sequence) return;
  } else if (mark.sequence < contentsAt_) {
    return;
  }

  std::vector<BountyRow> rows;
  std::vector<uint64_t> insertedAt;
  std::vector<bool> placed(rows_.size(), false);
  std::set<std::string> placedCharacters;
  // The local rows of a character changed after the mark, which the
  // database holds from before: they keep the database row's place.
  auto placeLocalRows = [&](const std::string& charfile) {
    if (!placedCharacters.insert(charfile).second) return;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      // A row inserted after the mark is not the one the database read. With mark 7, a remove at 8
      // and an add at 9, the old row is dropped here and the new one goes to the end.
      if (rows_[i].charfile != charfile || insertedAt_[i] > mark.sequence) continue;
      rows.push_back(rows_[i]);
      insertedAt.push_back(insertedAt_[i]);
      placed[i] = true;
    }
  };
  for (BountyRow& row : found) {
    if (changedAfter(row.charfile, mark.sequence)) {
      // Places nothing for a character removed since the mark, so its bounty does not come back.
      placeLocalRows(row.charfile);
      continue;
    }
    rows.push_back(std::move(row));
    insertedAt.push_back(0);
  }
  // The rest of those characters' rows were inserted after everything read.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (placed[i] || !changedAfter(rows_[i].charfile, mark.sequence)) continue;
    rows.push_back(rows_[i]);
    insertedAt.push_back(insertedAt_[i]);
  }

  rows_ = std::move(rows);
  insertedAt_ = std::move(insertedAt);
  loaded_ = true;
  contentsAt_ = mark.sequence;
  // No later re-read is older than this one: older numbers are settled.
  for (auto it = lastWrite_.begin(); it != lastWrite_.end();)
    it = it->second <= mark.sequence ? lastWrite_.erase(it) : std::next(it);
}

void BountyTable::forget() {
  rows_.clear();
  insertedAt_.clear();
  lastWrite_.clear();
  loaded_ = false;
  // The stamps are gone, so an earlier re-read could no longer be checked against them; the new
  // generation shuts it out.
  ++generation_;
}
