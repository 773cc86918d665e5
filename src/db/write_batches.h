// How the write-behind worker stores one batch of queued writes in few
// statements. Writes of one kind whose statement is a single-row INSERT ...
// VALUES (...) go into one statement of several rows, in their order, as the
// server runs such a statement row by row. A write joins an earlier one of
// its kind only when every write it passes on the way touches other rows, or
// only adds to the same row as it does (a kill counter, an XP gain): the
// batch then leaves the database exactly as the writes one by one would. A
// write of a kind not listed here (several tables, a claim the database may
// not cover) is passed by none.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "db/write_record.h"

class StoreSession;

// Writes of a batch that run as one statement, or one write alone: indices
// into the batch, in the batch's order.
struct WriteGroup {
  WriteKind kind;
  std::vector<std::size_t> members;
  bool operator==(const WriteGroup&) const = default;
};

// The most writes one statement takes.
inline constexpr std::size_t kRowsPerStatement = 64;

// The groups of `batch`, in the order they run; no group holds more than
// `rowsPerStatement` writes.
std::vector<WriteGroup> groupWrites(std::span<const WriteRecord* const> batch,
                                    std::size_t rowsPerStatement = kRowsPerStatement);

// True for a kind whose writes may share one statement.
bool takesSeveralRows(WriteKind kind);

// The statement that stores `rows` writes of `kind` (takesSeveralRows): its
// own statement with `rows` value lists.
std::string severalRowsStatement(WriteKind kind, std::size_t rows);

// Runs the group's writes on `db`: one statement of all of them, or the one
// write as applyWrite() does. Throws what they throw.
void applyGroup(const StoreSession& db, std::span<const WriteRecord* const> batch, const WriteGroup& group);
