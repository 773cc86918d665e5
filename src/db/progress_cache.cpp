/*
 * Applies the plugin's writes to a CharacterProgress in memory, by the same rules as the SQL
 * upserts. The functions on kills and XP first look whether the mp_kills row exists, since a
 * missing one starts its counters and XP afresh while an existing one is adjusted. The counter and
 * level helpers return references, so that callers change the chosen field in place.
 */
#include "db/progress_cache.h"

#include <limits>

namespace {

int32_t& counterOf(KillCounters& kills, KillCounter counter) {
  switch (counter) {
    case KillCounter::pveKill:
      return kills.pve;
    case KillCounter::pvpKill:
      return kills.pvp;
    case KillCounter::pvpDeath:
      return kills.pvpDeaths;
    case KillCounter::pveDeath:
      return kills.pveDeaths;
  }
  return kills.pve;
}

int32_t& levelOf(SkillLevels& levels, SkillColumn skill) {
  switch (skill) {
    case SkillColumn::tradecreditsboost:
      return levels.tradecreditsboost;
    case SkillColumn::autotradewaypoint:
      return levels.autotradewaypoint;
    case SkillColumn::pvekillreward:
      return levels.pvekillreward;
    case SkillColumn::waypointbot:
      return levels.waypointbot;
  }
  return levels.tradecreditsboost;
}

// xp + amount, or nothing past the 64-bit range.
std::optional<int64_t> sumIn64Bits(int64_t xp, int64_t amount) {
  // Both tests compare before adding, since signed overflow is undefined in C++. The tests
  // themselves stay in range, as each subtracts only an amount of the sign it has checked.
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
  if (amount > 0 && xp > kMost - amount) return std::nullopt;
  if (amount < 0 && xp < kLeast - amount) return std::nullopt;
  return xp + amount;
}

}  // namespace

void countIn(CharacterProgress& progress, KillCounter counter) {
  if (!progress.killsRow) {
    progress.killsRow = true;
    progress.kills = KillCounters{};
    progress.xp = 0;
    counterOf(progress.kills, counter) = 1;
    return;
  }
  int32_t& value = counterOf(progress.kills, counter);
  if (value < std::numeric_limits<int32_t>::max()) ++value;
}

void addXpIn(CharacterProgress& progress, int32_t amount) {
  if (!progress.killsRow) {
    progress.killsRow = true;
    progress.kills = KillCounters{};
    progress.xp = amount;
    return;
  }
  if (const std::optional<int64_t> sum = sumIn64Bits(progress.xp, amount)) progress.xp = *sum;
}

void subtractXpIn(CharacterProgress& progress, int32_t amount) {
  if (!progress.killsRow) {
    progress.killsRow = true;
    progress.kills = KillCounters{};
    progress.xp = 0;
    return;
  }
  // The amount is widened before it is negated, so that even the smallest int32_t has a valid
  // negative. XP of 30 less 50 gives -20, kept as 0.
  if (const std::optional<int64_t> rest = sumIn64Bits(progress.xp, -int64_t{amount}))
    progress.xp = *rest < 0 ? 0 : *rest;
}

void saveSkillsIn(CharacterProgress& progress, const SkillLevels& levels) {
  // A copy, because assigning the levels overwrites the charfile too.
  const std::string charfile = progress.skills.charfile;
  progress.skillsRow = true;
  progress.skills = levels;
  progress.skills.charfile = charfile;
}

void setXpIn(CharacterProgress& progress, int64_t xp) {
  // Tested before the flag is set, or a new row would keep stale counters.
  if (!progress.killsRow) progress.kills = KillCounters{};
  progress.killsRow = true;
  progress.xp = xp;
}

void setSkillLevelIn(CharacterProgress& progress, SkillColumn skill, int32_t level) {
  progress.skillsRow = true;
  levelOf(progress.skills, skill) = level;
}
