// The plugin's ledger summed up per character at the end of a run, against
// what the driver saw: every credit of a [cash] event and every XP of its
// XP book must have its ledger line, and no ledger line may be without them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "program/database.h"

struct LedgerSums {
  std::map<std::string, int64_t> creditsByName;  // character name (UTF-8) -> credits gained
  std::map<std::string, int64_t> xpByFile;       // character file -> XP gained
  int64_t lines = 0;
};

// The sums of the table vexa_ledger.
LedgerSums readLedgerSums(const sim::DbSettings& database);

// The characters whose sums differ from `credits` (by name) or `xp` (by file),
// a missing one counting as 0; the first few differences in `wrong`.
std::size_t compareLedger(const LedgerSums& ledger, const std::map<std::string, int64_t>& credits,
                          const std::map<std::string, int64_t>& xp, std::vector<std::string>& wrong);
