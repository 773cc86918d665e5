#include "db/progress_store.h"

#include <iostream>
#include <stdexcept>

#include "db/connection.h"

namespace {

// The statements of the progress store.
namespace statements {
constexpr const char* kAddPveKill =
    "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 1, 0, 0, 0, 0) "
    "ON DUPLICATE KEY UPDATE pve = pve + 1";
constexpr const char* kAddPvpKill =
    "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 0, 1, 0, 0, 0) "
    "ON DUPLICATE KEY UPDATE pvp = pvp + 1";
constexpr const char* kAddPvpDeath =
    "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 0, 0, 1, 0, 0) "
    "ON DUPLICATE KEY UPDATE pvp_deaths = pvp_deaths + 1";
constexpr const char* kAddPveDeath =
    "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 0, 0, 0, 1, 0) "
    "ON DUPLICATE KEY UPDATE pve_deaths = pve_deaths + 1";
constexpr const char* kAddXp =
    "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 0, 0, 0, 0, ?) "
    "ON DUPLICATE KEY UPDATE xp = xp + ?";
constexpr const char* kSubtractXp =
    "INSERT INTO mp_kills (charfile, xp) VALUES (?, ?) ON DUPLICATE KEY UPDATE xp = GREATEST(0, xp - ?)";
constexpr const char* kGetXp = "SELECT xp FROM mp_kills WHERE charfile = ?";
constexpr const char* kGetSkillTree = "SELECT skilltree FROM mp_chars WHERE charfile = ?";
constexpr const char* kGetSkills =
    "SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills WHERE charfile = ?";
constexpr const char* kUpdateSkills =
    "UPDATE skills SET tradecreditsboost = ?, autotradewaypoint = ?, pvekillreward = ?, waypointbot = ? "
    "WHERE charfile = ?";
constexpr const char* kInsertSkills =
    "INSERT INTO skills (charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot) "
    "VALUES (?, ?, ?, ?, ?)";
constexpr const char* kGetSkillSettings = "SELECT * FROM skills_settings WHERE skillname = ?";
}  // namespace statements

// The cost columns of skills_settings, level 1 to 10.
constexpr const char* kLevelColumns[10] = {"lvl1", "lvl2", "lvl3", "lvl4", "lvl5",
                                           "lvl6", "lvl7", "lvl8", "lvl9", "lvl10"};

// Runs one counter upsert whose only parameter is the character file name.
void bumpCounter(const char* statement, const std::string& charfile) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement upsert = prepare(*connection, statement);
    upsert->setString(1, charfile);
    upsert->executeUpdate();
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

// The report of the two skill reads, which pass their error on.
void reportSkillReadError(const sql::SQLException& error) {
  std::cerr << "SQL Exception: " << withoutSecret(error) << std::endl;
}

}  // namespace

void addPveKill(const std::string& charfile) {
  bumpCounter(statements::kAddPveKill, charfile);
}
void addPvpKill(const std::string& charfile) {
  bumpCounter(statements::kAddPvpKill, charfile);
}
void addPvpDeath(const std::string& charfile) {
  bumpCounter(statements::kAddPvpDeath, charfile);
}
void addPveDeath(const std::string& charfile) {
  bumpCounter(statements::kAddPveDeath, charfile);
}

void addXp(const std::string& charfile, int32_t amount) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement upsert = prepare(*connection, statements::kAddXp);
    upsert->setString(1, charfile);
    upsert->setInt(2, amount);
    upsert->setInt(3, amount);
    upsert->executeUpdate();
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

void subtractXp(const std::string& charfile, int32_t amount) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement upsert = prepare(*connection, statements::kSubtractXp);
    upsert->setString(1, charfile);
    upsert->setInt(2, 0);
    upsert->setInt(3, amount);
    upsert->executeUpdate();
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

int64_t getXp(const std::string& charfile) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kGetXp);
    query->setString(1, charfile);
    DbResult rows(query->executeQuery());
    if (rows->next()) return rows->getInt64("xp");
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return 0;
}

std::string getSkillTree(const std::string& charfile) {
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kGetSkillTree);
    query->setString(1, charfile);
    DbResult rows(query->executeQuery());
    if (rows->next()) return rows->getString("skilltree");
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
  return "";
}

SkillLevels getSkills(const std::string& charfile) {
  SkillLevels levels;
  levels.charfile = charfile;
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kGetSkills);
    query->setString(1, charfile);
    DbResult rows(query->executeQuery());
    if (rows->next()) {
      levels.tradecreditsboost = rows->getInt("tradecreditsboost");
      levels.autotradewaypoint = rows->getInt("autotradewaypoint");
      levels.pvekillreward = rows->getInt("pvekillreward");
      levels.waypointbot = rows->getInt("waypointbot");
    }
  } catch (const sql::SQLException& error) {
    reportSkillReadError(error);
    throw;
  }
  return levels;
}

void saveSkills(const SkillLevels& levels) {
  try {
    DbConnection connection = openDbConnection();
    int updated = 0;
    {
      DbStatement update = prepare(*connection, statements::kUpdateSkills);
      update->setInt(1, levels.tradecreditsboost);
      update->setInt(2, levels.autotradewaypoint);
      update->setInt(3, levels.pvekillreward);
      update->setInt(4, levels.waypointbot);
      update->setString(5, levels.charfile);
      updated = update->executeUpdate();
    }
    if (updated == 0) {
      DbStatement insert = prepare(*connection, statements::kInsertSkills);
      insert->setString(1, levels.charfile);
      insert->setInt(2, levels.tradecreditsboost);
      insert->setInt(3, levels.autotradewaypoint);
      insert->setInt(4, levels.pvekillreward);
      insert->setInt(5, levels.waypointbot);
      insert->executeUpdate();
    }
  } catch (const sql::SQLException& error) {
    reportSqlError(error);
  }
}

SkillSettings getSkillSettings(const std::string& skillname) {
  SkillSettings settings;
  try {
    DbConnection connection = openDbConnection();
    DbStatement query = prepare(*connection, statements::kGetSkillSettings);
    query->setString(1, skillname);
    DbResult rows(query->executeQuery());
    if (!rows->next()) throw SkillNotFound(skillname);
    settings.skillname = skillname;
    settings.requiredSkill = rows->getString("required_skill");
    for (size_t level = 0; level < settings.levelCost.size(); ++level) {
      settings.levelCost[level] = rows->getInt(kLevelColumns[level]);
    }
  } catch (const sql::SQLException& error) {
    reportSkillReadError(error);
    throw;
  }
  return settings;
}

int32_t costForLevel(const SkillSettings& settings, int32_t level) {
  if (level < 1 || level > static_cast<int32_t>(settings.levelCost.size())) return 0;
  return settings.levelCost[static_cast<size_t>(level - 1)];
}
