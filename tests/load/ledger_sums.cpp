/*
 * Totals the ledger table per character with grouped queries and compares the totals with those
 * the caller gathered. readLedgerSums turns the rows into maps, and compareLedger checks credits
 * by name and XP by file, adding up the differences.
 */
#include "ledger_sums.h"

#include <cstdlib>

namespace {

// The bytes of an SQL HEX() text; names may hold the separators of the
// rows that runSql gives.
std::string fromHex(const std::string& hex) {
  std::string bytes;
  // Two digits make one byte, so "4142" gives "AB"; a single digit left at the end is ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
  return bytes;
}

// "key | sum" rows into a map.
std::map<std::string, int64_t> sums(const std::vector<std::string>& rows, bool hexKeys) {
  std::map<std::string, int64_t> out;
  for (const std::string& row : rows) {
    const std::size_t bar = row.find(" | ");
    if (bar == std::string::npos) continue;
    const std::string key = row.substr(0, bar);
    // Adds rather than assigns, so rows that end up under the same key are summed.
    out[hexKeys ? fromHex(key) : key] += std::strtoll(row.c_str() + bar + 3, nullptr, 10);
  }
  return out;
}

// Compares two maps, a missing key counting as 0.
std::size_t differences(const char* what, const std::map<std::string, int64_t>& ledger,
                        const std::map<std::string, int64_t>& seen, std::vector<std::string>& wrong) {
  // A new entry starts as a pair of zeros, so a key found in one map only is compared with 0, and
  // a sum of 0 equals a missing one.
  std::map<std::string, std::pair<int64_t, int64_t>> both;
  for (const auto& [key, value] : ledger) both[key].first = value;
  for (const auto& [key, value] : seen) both[key].second = value;
  std::size_t differ = 0;
  for (const auto& [key, pair] : both) {
    if (pair.first == pair.second) continue;
    ++differ;
    // Both comparisons share this list of ten, so many credit differences can leave no room for XP
    // ones; the returned count still includes them.
    if (wrong.size() < 10)
      wrong.push_back(key + ": ledger " + std::to_string(pair.first) + " " + what + ", seen " +
                      std::to_string(pair.second));
  }
  return differ;
}

}  // namespace

LedgerSums readLedgerSums(const sim::DbSettings& database) {
  LedgerSums ledger;
  ledger.creditsByName = sums(
      sim::runSql(database, "SELECT HEX(charname), SUM(credits) FROM vexa_ledger GROUP BY charname"), true);
  ledger.xpByFile =
      sums(sim::runSql(database, "SELECT charfile, SUM(xp) FROM vexa_ledger GROUP BY charfile"), false);
  const auto count = sim::runSql(database, "SELECT COUNT(*) FROM vexa_ledger");
  ledger.lines = count.empty() ? 0 : std::strtoll(count.front().c_str(), nullptr, 10);
  return ledger;
}

std::size_t compareLedger(const LedgerSums& ledger, const std::map<std::string, int64_t>& credits,
                          const std::map<std::string, int64_t>& xp, std::vector<std::string>& wrong) {
  // A character that differs in both credits and XP counts twice.
  return differences("credits", ledger.creditsByName, credits, wrong) +
         differences("XP", ledger.xpByFile, xp, wrong);
}
