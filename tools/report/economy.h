// What the ledger says about the economy of a period: what each source paid
// and took per hour, the top earners and the money supply per day.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ledger_rows.h"

namespace report {

// Credits and XP, both counted up from zero.
struct Amounts {
  int64_t credits = 0, xp = 0;
};

// Per source: what was paid (the rows' gains) and what was taken (their
// losses, as positive numbers).
struct SourceAmounts {
  std::array<Amounts, kSourceCount> paid{}, taken{};
};

// One character among the earners.
struct Earner {
  std::string charfile, charname;
  Amounts paid;
  double share = 0;                             // of all credits paid, 0 to 1
  std::array<int64_t, kSourceCount> credits{};  // credits paid by source
};

// A day's credits: paid, taken and what stays in the game.
struct DayMoney {
  std::string day;                                  // "YYYY-MM-DD"
  int64_t paid = 0, taken = 0, net = 0, total = 0;  // total: the nets up to this day
};

struct Economy {
  std::map<std::string, SourceAmounts> byHour;  // "YYYY-MM-DD HH" -> amounts
  SourceAmounts all;
  std::vector<Earner> earners;  // by credits paid, most first (then XP)
  std::vector<DayMoney> days;
  std::string first, last;  // the times of the first and the last row
  std::size_t rows = 0;
};

// The economy of `rows` (in the order of time).
Economy economyOf(const std::vector<LedgerRow>& rows);

// The sum of the paid (or taken) credits of every source.
int64_t totalCredits(const std::array<Amounts, kSourceCount>& amounts);
int64_t totalXp(const std::array<Amounts, kSourceCount>& amounts);

}  // namespace report
