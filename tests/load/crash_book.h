// What the driver saw announced to the players up to a crash of the load
// run, kept in a file for the run after it: every character's XP and skill
// levels (xp_book.h), kill counters (kill_book.h), credits gained (money_book.h,
// what the ledger sums to), the bounty money (bounty_ledger.h) and the units
// brought in for the trade missions still open (trade_book.h). Only the
// driver's books go into it, nothing of the plugin's state. The run on the
// same tree and database after the crash carries these books on, and checks
// the store against them after the restart and at its end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "invariants.h"
#include "kill_book.h"
#include "load_run.h"
#include "program/database.h"

struct CrashBook {
  struct Xp {
    int64_t xp = 0;
    std::array<int, 4> levels{};  // PVE1 to PVE4
  };
  unsigned seed = 0;
  std::size_t haltedBefore = 0;               // the action before which the database was halted
  std::size_t crashedBefore = 0;              // the action before which the process was killed
  std::map<std::string, Xp> xp;               // by character file
  std::map<std::string, KillCount> kills;     // by character file
  std::map<std::string, int64_t> credits;     // credits gained, by character name (UTF-8)
  std::map<std::string, int64_t> bountyOpen;  // orders kept minus payouts, by carrier's file
  std::map<std::string, long long> brought;   // units of the open trade missions, by character file
  int64_t bountyTaken = 0, bountyRefunded = 0, bountyPaidOut = 0, bountyStrayTaken = 0;
};

// The run's books as they stand.
CrashBook crashBookOf(const LoadRun& run, unsigned seed, std::size_t haltedBefore, std::size_t crashedBefore);

// Writes the book to `file` whole (a new file put in the place of any old
// one); false when it cannot be written.
bool writeCrashBook(const CrashBook& book, const std::filesystem::path& file);
// The book in `file`; nothing, with the reason in `error`, when the file is
// missing or not a whole book.
std::optional<CrashBook> readCrashBook(const std::filesystem::path& file, std::string& error);

// Puts the book into the books of a run that has not played yet.
void carryCrashBook(const CrashBook& book, LoadRun& run);
