// The store of kill counters, experience points and skills (tables mp_kills,
// skills, skills_settings, and the character type in mp_chars). A character
// is its character file name; texts are UTF-8 (db/db_text.h).
//
// In write-behind mode (db/write_behind.h) the writes are queued, and the
// reads are served from memory: a character's counters, XP, skill levels and
// type are read by one store operation when it is selected or first asked for
// and then kept, changed by this store's own writes as the database changes
// them; the skill costs are read as a whole table and read again by
// refreshSkillCosts(). The other modes read the database every time.
#pragma once

#include <cppconn/exception.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The skill row of one character.
struct SkillLevels {
  std::string charfile;
  int32_t tradecreditsboost = 0;  // level of Trade Credits Boost (PVE1)
  int32_t autotradewaypoint = 0;  // 1 = Trade AutoWaypoint (PVE2) enabled
  int32_t pvekillreward = 0;      // level of PVE Kill Reward Boost (PVE3)
  int32_t waypointbot = 0;        // 1 = Waypoint Bot (PVE4) enabled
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

// Counters: each adds 1, creating the character's row when needed.
void addPveKill(const std::string& charfile);
void addPvpKill(const std::string& charfile);
void addPvpDeath(const std::string& charfile);
void addPveDeath(const std::string& charfile);

// The four counters of a character's mp_kills row.
struct KillCounters {
  int32_t pve = 0;
  int32_t pvp = 0;
  int32_t pvpDeaths = 0;
  int32_t pveDeaths = 0;
};

// The character's counters; all 0 when it has no row (or on a database error).
KillCounters getKillCounters(const std::string& charfile);

// Adds XP; a new row starts with the amount. False when a database error
// kept it from being stored.
bool addXp(const std::string& charfile, int32_t amount);
// Subtracts XP, never below 0; a new row starts at 0.
void subtractXp(const std::string& charfile, int32_t amount);
// The character's XP; 0 when it has no row (or on a database error).
int64_t getXp(const std::string& charfile);

// The character's type as stored ("PLAYER_PVE", "PLAYER_PVP", ...); empty
// when it has no row (or on a database error).
std::string getSkillTree(const std::string& charfile);

// The character's skill levels, all 0 without a row. A database error is
// written to standard error and thrown on (sql::SQLException).
SkillLevels getSkills(const std::string& charfile);
// Updates the character's skill row, inserting it when there is none.
void saveSkills(const SkillLevels& levels);
// A skill purchase: subtractXp(levels.charfile, cost) and saveSkills(levels)
// in one transaction. True when both are committed; on a database error
// nothing changes, the error is reported on the console and it is false.
bool buySkillLevel(const SkillLevels& levels, int32_t cost);

// The costs of a skill. Throws SkillNotFound ("Skill not found: <key>")
// when it has no row; a database error is written to standard error and
// thrown on (sql::SQLException).
SkillSettings getSkillSettings(const std::string& skillname);

// The cost of `level` (1..10); 0 for any other level. No database.
int32_t costForLevel(const SkillSettings& settings, int32_t level);

// An admin's change of a character's XP: the XP before and after it.
struct XpUpdate {
  int64_t before = 0;
  int64_t after = 0;
};

// Sets the character's XP to `xp` (0 or more), creating its row; nothing on a
// database error (reported on the console), when no XP changed.
std::optional<XpUpdate> setXp(const std::string& charfile, int64_t xp);
// Changes the character's XP by `amount`, never below 0 and never past the
// 64-bit range (it stops at either end), creating its row; nothing on a
// database error (reported on the console), when no XP changed.
std::optional<XpUpdate> changeXp(const std::string& charfile, int64_t amount);

// The four skills as the columns of their levels.
enum class SkillColumn { tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot };

// Sets one skill level of the character without spending XP, creating its
// skill row (the other levels 0) when it has none; the level before, or
// nothing on a database error (reported on the console), when no level changed.
std::optional<int32_t> setSkillLevel(const std::string& charfile, SkillColumn skill, int32_t level);

// In write-behind mode, reads the character's progress into memory unless it
// is there (one store operation); nothing in the other modes. A database
// error is not reported here: the next read of the character tries again and
// reports it.
void loadCharacterProgress(const std::string& charfile);

// In write-behind mode, queues a new reading of the skill costs; the costs in
// memory are replaced when it has been read. Nothing in the other modes.
void refreshSkillCosts();

// The character's type as its mp_chars row is written again with it (a sync
// of the account's characters): memory follows, when it holds the character.
void noteCharacterType(const std::string& charfile, const std::string& type);

// Drops every character and the skill costs from memory, so that the next
// read reads the database; a reading of the costs queued before is ignored.
void forgetProgressCache();
