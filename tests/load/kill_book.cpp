/*
 * Keeps kill and death counts by character file and compares them with the rows of mp_kills.
 * Counts from an earlier run are added through carry, so that a comparison covers both runs.
 * killCountersAgree wraps the comparison as a verdict with its figures, while total gives the sums
 * that the end checks use.
 */
#include "kill_book.h"

#include <cstdlib>

#include "invariants.h"

namespace {

// The order must match the legend that compare appends.
std::string text(const KillCount& c) {
  return std::to_string(c.pve) + "/" + std::to_string(c.pvp) + "/" + std::to_string(c.pvpDeaths) + "/" +
         std::to_string(c.pveDeaths);
}

}  // namespace

void KillBook::carry(const std::string& charfile, const KillCount& count) {
  KillCount& c = counts_[charfile];
  c.pve += count.pve;
  c.pvp += count.pvp;
  c.pvpDeaths += count.pvpDeaths;
  c.pveDeaths += count.pveDeaths;
}

std::size_t KillBook::compare(const sim::DbSettings& database, std::vector<std::string>& wrong) const {
  std::map<std::string, KillCount> stored;
  for (const std::string& row :
       sim::runSql(database, "SELECT charfile, pve, pvp, pvp_deaths, pve_deaths FROM mp_kills")) {
    std::vector<std::string> f;
    // Splits the row at " | ": "a.fl | 3 | 1 | 0 | 2" gives five fields, the last one ending at
    // npos.
    for (std::size_t at = 0;;) {
      const std::size_t bar = row.find(" | ", at);
      f.push_back(row.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
      if (bar == std::string::npos) break;
      at = bar + 3;
    }
    // A row with another number of fields is left out, and its character then compares as if it
    // had no row.
    if (f.size() == 5)
      stored[f[0]] = {std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), std::atoi(f[3].c_str()),
                      std::atoi(f[4].c_str())};
  }
  // The union of both sides. A side without the character keeps its zeros, so an all-zero row
  // unknown to the book agrees.
  std::map<std::string, std::pair<KillCount, KillCount>> both;
  for (const auto& [file, count] : counts_) both[file].first = count;
  for (const auto& [file, count] : stored) both[file].second = count;
  std::size_t differ = 0;
  for (const auto& [file, pair] : both) {
    if (pair.first == pair.second) continue;
    ++differ;
    if (wrong.size() < 10)
      wrong.push_back(file + ": book " + text(pair.first) + ", store " + text(pair.second) +
                      " (pve/pvp/pvp deaths/pve deaths)");
  }
  return differ;
}

Invariant killCountersAgree(const KillBook& kills, const sim::DbSettings& database) {
  std::vector<std::string> wrong;
  const std::size_t differ = kills.compare(database, wrong);
  std::string detail = std::to_string(kills.counts().size()) + " characters in the book, " +
                       std::to_string(differ) + " differ from the store";
  for (const std::string& w : wrong) detail += "; " + w;
  return {"every character's kill and death counters are the kills the driver saw", differ == 0, detail};
}

KillCount KillBook::total() const {
  KillCount all;
  for (const auto& [file, count] : counts_) {
    all.pve += count.pve;
    all.pvp += count.pvp;
    all.pvpDeaths += count.pvpDeaths;
    all.pveDeaths += count.pveDeaths;
  }
  return all;
}
