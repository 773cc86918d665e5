// The progress of one character as write-behind mode keeps it in memory: its
// mp_kills row, its skill row and its type, each changed by the plugin's own
// writes exactly as their statements change the rows, so that what is read
// from memory is what the database holds once the queue has run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/progress_store.h"

// The four counters of an mp_kills row.
enum class KillCounter { pveKill, pvpKill, pvpDeath, pveDeath };

struct CharacterProgress {
  bool killsRow = false;  // mp_kills has the character's row
  KillCounters kills;
  int64_t xp = 0;
  bool skillsRow = false;  // skills has a row of the character
  SkillLevels skills;      // all 0 without a row
  std::string skillTree;   // mp_chars.skilltree ("" without a row)
};

// The counter upsert: a new row with the counter at 1, else the counter + 1
// (an INT column: it stays at its largest value).
void countIn(CharacterProgress& progress, KillCounter counter);
// The XP upsert: a new row with `amount`, else xp + amount (unchanged when
// that leaves the 64-bit range, as the server refuses it).
void addXpIn(CharacterProgress& progress, int32_t amount);
// The XP subtraction: a new row with 0, else GREATEST(0, xp - amount)
// (unchanged when that leaves the 64-bit range).
void subtractXpIn(CharacterProgress& progress, int32_t amount);
// The skill row's update, or insert when there is none: the row holds `levels`.
void saveSkillsIn(CharacterProgress& progress, const SkillLevels& levels);
// An admin's XP change as committed: the row exists and holds `xp`.
void setXpIn(CharacterProgress& progress, int64_t xp);
// An admin's skill level as committed: the row exists (other levels as they
// were, 0 for a new one) and `skill` holds `level`.
void setSkillLevelIn(CharacterProgress& progress, SkillColumn skill, int32_t level);
