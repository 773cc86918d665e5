// The store of kill counters, experience points and skills (tables mp_kills,
// skills, skills_settings, and the character type in mp_chars). A character
// is its character file name; texts are UTF-8 (db/db_text.h). Plain SQL, the
// same in every connection mode: reads give their value or nothing (a
// database error, reported), writes are records run by db/store_writes.h.
// What the features read goes through db/store_memory.h, which serves these
// reads from memory in write-behind mode.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/store_result.h"
#include "db/store_writes.h"

class StoreSession;
namespace sql {
class SQLException;
}

// The skill row of one character.
struct SkillLevels {
  std::string charfile;
  int32_t tradecreditsboost = 0;  // level of Trade Credits Boost (PVE1)
  int32_t autotradewaypoint = 0;  // 1 = Trade AutoWaypoint (PVE2) enabled
  int32_t pvekillreward = 0;      // level of PVE Kill Reward Boost (PVE3)
  int32_t waypointbot = 0;        // 1 = Waypoint Bot (PVE4) enabled
  bool operator==(const SkillLevels&) const = default;
};

// The error of a skill without a row in skills_settings: "Skill not found: <key>".
class SkillNotFound : public std::runtime_error {
 public:
  explicit SkillNotFound(const std::string& skillname)
      : std::runtime_error("Skill not found: " + skillname) {}
};

// The XP costs of the ten levels of one skill.
struct SkillSettings {
  std::string skillname;
  std::array<int32_t, 10> levelCost{};  // levelCost[0] = cost of level 1 (lvl1) ... [9] = lvl10
  std::string requiredSkill;            // carried; no rule uses it
};

// The four counters of a character's mp_kills row.
struct KillCounters {
  int32_t pve = 0;
  int32_t pvp = 0;
  int32_t pvpDeaths = 0;
  int32_t pveDeaths = 0;
  bool operator==(const KillCounters&) const = default;
};

// Everything of one character's progress: its counters and XP, its skill
// levels and its type; each 0 or empty without a row.
struct CharacterProgress {
  KillCounters kills;
  int64_t xp = 0;
  SkillLevels skills;
  std::string skillTree;
  bool operator==(const CharacterProgress&) const = default;
};

// The four skills as the columns of their levels.
enum class SkillColumn { tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot };

// Writes. Counters add 1, creating the character's row when needed.
WriteOutcome addPveKill(const std::string& charfile);
WriteOutcome addPvpKill(const std::string& charfile);
WriteOutcome addPvpDeath(const std::string& charfile);
WriteOutcome addPveDeath(const std::string& charfile);
// Adds XP; a new row starts with the amount. `charname` names the character
// when the write is refused.
WriteOutcome addXp(const std::string& charfile, int32_t amount, const std::string& charname = {});
// Subtracts XP, never below 0; a new row starts at 0.
WriteOutcome subtractXp(const std::string& charfile, int32_t amount);
// Updates the character's skill row, inserting it when there is none.
WriteOutcome saveSkills(const SkillLevels& levels);
// A skill purchase, a claim on what the database holds: the cost spent where
// the character's XP there still cover it, and each level raised to `levels`
// (none lowered) where the database holds one of them lower; both or neither,
// and refused otherwise (the console says what was not covered).
WriteOutcome buySkillLevel(const SkillLevels& levels, int32_t cost, const std::string& charname = {});

// Reads; nothing on a database error, reported on the console.
StoreRead<KillCounters> readKillCounters(const std::string& charfile);
StoreRead<int64_t> readXp(const std::string& charfile);
// The type as stored ("PLAYER_PVE", "PLAYER_PVP", ...); empty without a row.
StoreRead<std::string> readSkillTree(const std::string& charfile);
// The two skill reads report a database error on standard error instead.
StoreRead<SkillLevels> readSkills(const std::string& charfile);
// The costs of a skill; an inner nothing when it has no row.
StoreRead<std::optional<SkillSettings>> readSkillSettings(const std::string& skillname);
// Every row of skills_settings by its key (standard error on a database error).
StoreRead<std::map<std::string, SkillSettings>> readAllSkillSettings();
// The same on an operation's session; throws on a database error.
std::map<std::string, SkillSettings> readAllSkillSettingsIn(const StoreSession& db);
// All of the character's progress, on an operation's session; throws on a
// database error.
CharacterProgress readCharacterProgressIn(const StoreSession& db, const std::string& charfile);
// The progress of each of `charfiles`, in their order, each as
// readCharacterProgressIn reads one: one query on an operation's session,
// whatever their number; throws on a database error.
std::vector<CharacterProgress> readEveryProgressIn(const StoreSession& db,
                                                   const std::vector<std::string>& charfiles);

// How the skill reads report a database error: "SQL Exception: <message>"
// on standard error, the password masked.
void reportSkillReadError(const sql::SQLException& error);

// The cost of `level` (1..10); 0 for any other level. No database.
int32_t costForLevel(const SkillSettings& settings, int32_t level);

// An admin's change of a character's XP: the XP before and after it.
struct XpUpdate {
  int64_t before = 0;
  int64_t after = 0;
};

// Admin changes, at once in every mode (they wait for the queue): nothing on a
// database error (reported on the console), when nothing changed.
// Sets the character's XP to `xp` (0 or more), creating its row.
std::optional<XpUpdate> setXp(const std::string& charfile, int64_t xp);
// Changes the character's XP by `amount`, never below 0 and never past the
// 64-bit range (it stops at either end), creating its row.
std::optional<XpUpdate> changeXp(const std::string& charfile, int64_t amount);
// Sets one skill level without spending XP, creating the skill row (the other
// levels 0) when there is none; the level before.
std::optional<int32_t> setSkillLevel(const std::string& charfile, SkillColumn skill, int32_t level);

// The skill levels the record of a skill write leaves (skillRow,
// skillPurchase), or the level an admin's skillLevelSet sets in `levels`.
SkillLevels skillLevelsOf(const WriteRecord& record);
// What the database makes of `progress` by a skill purchase: the cost spent
// and each level raised to the purchase's; nothing where it refuses the
// purchase (the XP short of the cost, no level raised).
void applySkillPurchase(const WriteRecord& record, CharacterProgress& progress);
void applySkillLevelSet(const WriteRecord& record, SkillLevels& levels);

// The progress store's writes.
std::span<const WriteStatement> progressWrites();
