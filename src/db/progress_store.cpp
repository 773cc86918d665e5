#include "db/progress_store.h"

#include <iostream>
#include <limits>
#include <stdexcept>

#include "db/connection.h"
#include "db/store_operation.h"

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
constexpr const char* kXpForUpdate = "SELECT xp FROM mp_kills WHERE charfile = ? FOR UPDATE";
constexpr const char* kSetXp =
    "INSERT INTO mp_kills (charfile, xp) VALUES (?, ?) ON DUPLICATE KEY UPDATE xp = VALUES(xp)";
}  // namespace statements

// The statements on one skill level, by SkillColumn.
struct SkillLevelStatements {
  const char* read;    // the level, bind 1 = charfile
  const char* update;  // bind 1 = level, 2 = charfile
  const char* insert;  // a new row, bind 1 = charfile, 2 = level
};
constexpr SkillLevelStatements kSkillLevelStatements[] = {
    {"SELECT tradecreditsboost FROM skills WHERE charfile = ? FOR UPDATE",
     "UPDATE skills SET tradecreditsboost = ? WHERE charfile = ?",
     "INSERT INTO skills (charfile, tradecreditsboost) VALUES (?, ?)"},
    {"SELECT autotradewaypoint FROM skills WHERE charfile = ? FOR UPDATE",
     "UPDATE skills SET autotradewaypoint = ? WHERE charfile = ?",
     "INSERT INTO skills (charfile, autotradewaypoint) VALUES (?, ?)"},
    {"SELECT pvekillreward FROM skills WHERE charfile = ? FOR UPDATE",
     "UPDATE skills SET pvekillreward = ? WHERE charfile = ?",
     "INSERT INTO skills (charfile, pvekillreward) VALUES (?, ?)"},
    {"SELECT waypointbot FROM skills WHERE charfile = ? FOR UPDATE",
     "UPDATE skills SET waypointbot = ? WHERE charfile = ?",
     "INSERT INTO skills (charfile, waypointbot) VALUES (?, ?)"},
};

// The cost columns of skills_settings, level 1 to 10.
constexpr const char* kLevelColumns[10] = {"lvl1", "lvl2", "lvl3", "lvl4", "lvl5",
                                           "lvl6", "lvl7", "lvl8", "lvl9", "lvl10"};

// Runs one counter upsert whose only parameter is the character file name.
void bumpCounter(const char* statement, const std::string& charfile) {
  runStoreOperation([&](StoreSession& db) { db.update(statement, {charfile}); });
}

// Runs `work` as one of the two skill reads, which report a database error on
// standard error and pass it on.
template <typename Work>
auto runSkillRead(Work&& work) {
  using Result = decltype(work(std::declval<StoreSession&>()));
  return runStoreOperationOr(
      [](const sql::SQLException& error) -> Result {
        std::cerr << "SQL Exception: " << withoutSecret(error) << std::endl;
        throw;
      },
      std::forward<Work>(work));
}

// The XP subtraction, on the operation's connection.
void subtractXpIn(const StoreSession& db, const std::string& charfile, int32_t amount) {
  db.update(statements::kSubtractXp, {charfile, 0, amount});
}

// The skill row's update, else its insert, on the operation's connection.
void saveSkillsIn(const StoreSession& db, const SkillLevels& levels) {
  const int updated =
      db.update(statements::kUpdateSkills, {levels.tradecreditsboost, levels.autotradewaypoint,
                                            levels.pvekillreward, levels.waypointbot, levels.charfile});
  if (updated == 0)
    db.update(statements::kInsertSkills, {levels.charfile, levels.tradecreditsboost, levels.autotradewaypoint,
                                          levels.pvekillreward, levels.waypointbot});
}

// Reads the character's XP (0 without a row), gives it to `next` and stores
// what that returns, in one transaction.
template <typename Next>
std::optional<XpUpdate> updateXp(const std::string& charfile, Next&& next) {
  return runStoreTransaction(std::optional<XpUpdate>(), [&](StoreSession& db) -> std::optional<XpUpdate> {
    XpUpdate update;
    update.before = db.query(statements::kXpForUpdate, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? static_cast<int64_t>(rows.getInt64("xp")) : int64_t{0};
    });
    update.after = next(update.before);
    db.update(statements::kSetXp, {charfile, update.after});
    return update;
  });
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

bool addXp(const std::string& charfile, int32_t amount) {
  return runStoreOperation(false, [&](StoreSession& db) {
    db.update(statements::kAddXp, {charfile, amount, amount});
    return true;
  });
}

void subtractXp(const std::string& charfile, int32_t amount) {
  runStoreOperation([&](StoreSession& db) { subtractXpIn(db, charfile, amount); });
}

int64_t getXp(const std::string& charfile) {
  return runStoreOperation(int64_t{0}, [&](StoreSession& db) {
    return db.query(statements::kGetXp, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? static_cast<int64_t>(rows.getInt64("xp")) : int64_t{0};
    });
  });
}

std::string getSkillTree(const std::string& charfile) {
  return runStoreOperation(std::string(), [&](StoreSession& db) {
    return db.query(statements::kGetSkillTree, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? std::string(rows.getString("skilltree")) : std::string();
    });
  });
}

SkillLevels getSkills(const std::string& charfile) {
  return runSkillRead([&](StoreSession& db) {
    SkillLevels levels;
    levels.charfile = charfile;
    db.query(statements::kGetSkills, {charfile}, [&](sql::ResultSet& rows) {
      if (!rows.next()) return;
      levels.tradecreditsboost = rows.getInt("tradecreditsboost");
      levels.autotradewaypoint = rows.getInt("autotradewaypoint");
      levels.pvekillreward = rows.getInt("pvekillreward");
      levels.waypointbot = rows.getInt("waypointbot");
    });
    return levels;
  });
}

void saveSkills(const SkillLevels& levels) {
  runStoreOperation([&](StoreSession& db) { saveSkillsIn(db, levels); });
}

bool buySkillLevel(const SkillLevels& levels, int32_t cost) {
  return runStoreTransaction(false, [&](StoreSession& db) {
    subtractXpIn(db, levels.charfile, cost);
    saveSkillsIn(db, levels);
    return true;
  });
}

SkillSettings getSkillSettings(const std::string& skillname) {
  return runSkillRead([&](StoreSession& db) {
    return db.query(statements::kGetSkillSettings, {skillname}, [&](sql::ResultSet& rows) {
      if (!rows.next()) throw SkillNotFound(skillname);
      SkillSettings settings;
      settings.skillname = skillname;
      settings.requiredSkill = rows.getString("required_skill");
      for (size_t level = 0; level < settings.levelCost.size(); ++level) {
        settings.levelCost[level] = rows.getInt(kLevelColumns[level]);
      }
      return settings;
    });
  });
}

int32_t costForLevel(const SkillSettings& settings, int32_t level) {
  if (level < 1 || level > static_cast<int32_t>(settings.levelCost.size())) return 0;
  return settings.levelCost[static_cast<size_t>(level - 1)];
}

std::optional<XpUpdate> setXp(const std::string& charfile, int64_t xp) {
  return updateXp(charfile, [&](int64_t) { return xp < 0 ? int64_t{0} : xp; });
}

std::optional<XpUpdate> changeXp(const std::string& charfile, int64_t amount) {
  return updateXp(charfile, [&](int64_t before) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    if (amount > 0 && before > kMost - amount) return kMost;
    if (amount < 0 && before < kLeast - amount) return int64_t{0};
    const int64_t after = before + amount;
    return after < 0 ? int64_t{0} : after;
  });
}

std::optional<int32_t> setSkillLevel(const std::string& charfile, SkillColumn skill, int32_t level) {
  const SkillLevelStatements& statements = kSkillLevelStatements[static_cast<size_t>(skill)];
  return runStoreTransaction(std::optional<int32_t>(), [&](StoreSession& db) -> std::optional<int32_t> {
    const std::optional<int32_t> before =
        db.query(statements.read, {charfile}, [](sql::ResultSet& rows) -> std::optional<int32_t> {
          if (!rows.next()) return std::nullopt;
          return rows.getInt(1);
        });
    if (before)
      db.update(statements.update, {level, charfile});
    else
      db.update(statements.insert, {charfile, level});
    return before.value_or(0);
  });
}
