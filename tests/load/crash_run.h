// The crash of a load run in write-behind mode: before an action chosen from
// the seed the run halts its database (scripts/db.sh halt), plays on while
// the writes wait in the write journal, and before a later action, also
// chosen from the seed, writes its books (crash_book.h) and kills itself with
// SIGKILL. The database is resumed from outside; the run after it checks the
// book (vexa-load --check-crash-book).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "load_run.h"

struct CrashPlan {
  std::size_t haltBefore = 0;   // the action before which the database is halted
  std::size_t crashBefore = 0;  // the action before which the process is killed, after haltBefore
};

// Where a run of `actions` timed actions with `seed` halts and crashes: the
// halt in the first half after the first tenth, the crash at least a tenth
// later. From a random source of its own, so that the run plays as without
// the crash. Nothing for fewer than 4 actions.
std::optional<CrashPlan> planCrash(unsigned seed, std::size_t actions);

// Makes the options' run play `plan`: the server whose folder `dbFolder` is
// (scripts/db.sh start DIR) is halted before its action, and the book goes
// to `book` before the crash. A halt or a book that fails ends the process
// with exit code 2.
void armCrash(LoadOptions& options, const CrashPlan& plan, const std::filesystem::path& dbFolder,
              const std::filesystem::path& book);
