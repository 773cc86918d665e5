/*
 * Sums ledger rows in one pass into totals by hour, by source, by character and by day, then
 * derives what needs the finished sums: each earner's share, the ranking and the running money
 * supply. Gains and losses are kept apart, with losses as positive numbers. The grouping cuts the
 * hour and day from the text of a row's time, so that text must start with "YYYY-MM-DD HH".
 */
#include "economy.h"

#include <algorithm>

namespace report {

namespace {

// The sign of each amount picks its side, credits and XP separately; a zero adds nothing.
void add(SourceAmounts& to, Source source, const LedgerRow& row) {
  Amounts& paid = to.paid[static_cast<int>(source)];
  Amounts& taken = to.taken[static_cast<int>(source)];
  (row.credits > 0 ? paid.credits : taken.credits) += row.credits > 0 ? row.credits : -row.credits;
  (row.xp > 0 ? paid.xp : taken.xp) += row.xp > 0 ? row.xp : -row.xp;
}

}  // namespace

int64_t totalCredits(const std::array<Amounts, kSourceCount>& amounts) {
  int64_t total = 0;
  for (const Amounts& a : amounts) total += a.credits;
  return total;
}

int64_t totalXp(const std::array<Amounts, kSourceCount>& amounts) {
  int64_t total = 0;
  for (const Amounts& a : amounts) total += a.xp;
  return total;
}

Economy economyOf(const std::vector<LedgerRow>& rows) {
  Economy economy;
  economy.rows = rows.size();
  if (!rows.empty()) {
    economy.first = rows.front().at;
    economy.last = rows.back().at;
  }
  std::map<std::string, Earner> earners;
  std::map<std::string, DayMoney> days;
  for (const LedgerRow& row : rows) {
    const Source source = sourceOf(row);
    add(economy.byHour[row.at.substr(0, 13)], source, row);
    add(economy.all, source, row);
    // Keyed by the file, so a renamed character stays one earner under the last name seen.
    Earner& earner = earners[row.charfile];
    earner.charfile = row.charfile;
    earner.charname = row.charname;
    DayMoney& day = days[row.at.substr(0, 10)];
    day.day = row.at.substr(0, 10);
    if (row.credits > 0) {
      earner.paid.credits += row.credits;
      earner.credits[static_cast<int>(source)] += row.credits;
      day.paid += row.credits;
    } else {
      // The amount is zero or negative here, so subtracting it raises `taken`.
      day.taken -= row.credits;
    }
    if (row.xp > 0) earner.paid.xp += row.xp;
  }
  const int64_t paid = totalCredits(economy.all.paid);
  for (auto& [file, earner] : earners) {
    if (earner.paid.credits == 0 && earner.paid.xp == 0) continue;
    earner.share = paid > 0 ? static_cast<double>(earner.paid.credits) / static_cast<double>(paid) : 0;
    economy.earners.push_back(earner);
  }
  // Equal earners keep the map's order, by character file.
  std::stable_sort(economy.earners.begin(), economy.earners.end(), [](const Earner& a, const Earner& b) {
    return a.paid.credits != b.paid.credits ? a.paid.credits > b.paid.credits : a.paid.xp > b.paid.xp;
  });
  int64_t total = 0;
  // The map yields the days in date order, which the running total needs: nets of 100 and -30 give
  // totals of 100 and 70.
  for (auto& [name, day] : days) {
    day.net = day.paid - day.taken;
    total += day.net;
    day.total = total;
    economy.days.push_back(day);
  }
  return economy;
}

}  // namespace report
