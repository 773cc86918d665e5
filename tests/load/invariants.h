// The checks at the end of a load run: what the store, the plugin's
// registries and the driver's books must say after any sequence of actions.
#pragma once

#include <string>
#include <vector>

#include "load_run.h"
#include "program/database.h"

struct Invariant {
  std::string name;
  bool holds = false;
  std::string detail;  // the figures behind the verdict
};

// The store against the run's books: every character's XP and levels, kill
// counters and ledger sums, every bounty row and the bounty money (a run
// after a crash checks them before it plays, too).
std::vector<Invariant> checkStoreAgainstBooks(const LoadRun& run, const sim::DbSettings& database);

// The checks of every run, and with the guards on those of the guards.
std::vector<Invariant> checkInvariants(const LoadRun& run, const sim::DbSettings& database);
