// The driver's count of the kills and deaths that the plugin's counters
// (mp_kills: pve, pvp, pvp_deaths, pve_deaths) must show for each character:
// an NPC it destroyed, a player it destroyed by a blow, its death by another
// player's blow or by an NPC's. The store must agree with it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "program/database.h"

struct Invariant;  // invariants.h

struct KillCount {
  int pve = 0;        // NPC ships destroyed
  int pvp = 0;        // players destroyed
  int pvpDeaths = 0;  // deaths by another player's blow
  int pveDeaths = 0;  // deaths no other player caused: an NPC's blow, or his own
  bool operator==(const KillCount&) const = default;
};

class KillBook {
 public:
  void npcKill(const std::string& killerFile) { ++counts_[killerFile].pve; }
  void playerKill(const std::string& killerFile, const std::string& victimFile) {
    ++counts_[killerFile].pvp;
    ++counts_[victimFile].pvpDeaths;
  }
  void deathWithoutPlayer(const std::string& victimFile) { ++counts_[victimFile].pveDeaths; }
  // Counts of an earlier run on the same database, added to these.
  void carry(const std::string& charfile, const KillCount& count);

  const std::map<std::string, KillCount>& counts() const { return counts_; }
  // Every character's counts added up.
  KillCount total() const;
  // Compares every character's counts with mp_kills, a missing one counting
  // as 0; the first few differences in `wrong`.
  std::size_t compare(const sim::DbSettings& database, std::vector<std::string>& wrong) const;

 private:
  std::map<std::string, KillCount> counts_;
};

// The check of the counters against the book, as the end of a run prints it.
Invariant killCountersAgree(const KillBook& kills, const sim::DbSettings& database);
