#include "db/progress_store.h"

#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "db/connection.h"
#include "db/progress_cache.h"
#include "db/store_operation.h"
#include "db/write_behind.h"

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
constexpr const char* kGetKills =
    "SELECT pve, pvp, pvp_deaths, pve_deaths, xp FROM mp_kills WHERE charfile = ?";
constexpr const char* kAllSkillSettings = "SELECT * FROM skills_settings";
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

// What write-behind mode keeps in memory. Touched only on the server thread.
struct ProgressCache {
  std::map<std::string, CharacterProgress> characters;
  std::optional<std::map<std::string, SkillSettings>> costs;  // nothing until first read
  uint64_t generation = 0;  // counts forgetProgressCache(); a reading from before it is ignored
};

ProgressCache& cache() {
  static ProgressCache instance;
  return instance;
}

// The character in memory in write-behind mode; nothing otherwise or when it
// has not been read.
CharacterProgress* characterInMemory(const std::string& charfile) {
  if (!writeBehindActive()) return nullptr;
  auto found = cache().characters.find(charfile);
  return found == cache().characters.end() ? nullptr : &found->second;
}

// The character's type, "" without an mp_chars row.
std::string readSkillTreeIn(const StoreSession& db, const std::string& charfile) {
  return db.query(statements::kGetSkillTree, {charfile}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("skilltree")) : std::string();
  });
}

// The character's skill levels, all 0 without a row; whether it has one.
bool readSkillsIn(const StoreSession& db, SkillLevels& levels) {
  return db.query(statements::kGetSkills, {levels.charfile}, [&](sql::ResultSet& rows) {
    if (!rows.next()) return false;
    levels.tradecreditsboost = rows.getInt("tradecreditsboost");
    levels.autotradewaypoint = rows.getInt("autotradewaypoint");
    levels.pvekillreward = rows.getInt("pvekillreward");
    levels.waypointbot = rows.getInt("waypointbot");
    return true;
  });
}

// The four counters of the current mp_kills row.
KillCounters killCountersOf(sql::ResultSet& rows) {
  KillCounters kills;
  kills.pve = rows.getInt("pve");
  kills.pvp = rows.getInt("pvp");
  kills.pvpDeaths = rows.getInt("pvp_deaths");
  kills.pveDeaths = rows.getInt("pve_deaths");
  return kills;
}

// Everything memory keeps of the character, read on the operation's connection.
CharacterProgress readProgressIn(const StoreSession& db, const std::string& charfile) {
  CharacterProgress progress;
  progress.skills.charfile = charfile;
  db.query(statements::kGetKills, {charfile}, [&](sql::ResultSet& rows) {
    if (!rows.next()) return;
    progress.killsRow = true;
    progress.kills = killCountersOf(rows);
    progress.xp = rows.getInt64("xp");
  });
  progress.skillsRow = readSkillsIn(db, progress.skills);
  progress.skillTree = readSkillTreeIn(db, charfile);
  return progress;
}

// The character in memory, read by one store operation when it is not there;
// nothing when that failed, after `onError` (which reports, and may rethrow).
template <typename OnError>
CharacterProgress* loadedCharacter(const std::string& charfile, OnError&& onError) {
  ProgressCache& memory = cache();
  auto found = memory.characters.find(charfile);
  if (found != memory.characters.end()) return &found->second;
  std::optional<CharacterProgress> read = runStoreOperationOr(
      [&](const sql::SQLException& error) {
        onError(error);
        return std::nullopt;
      },
      [&](StoreSession& db) { return std::optional<CharacterProgress>(readProgressIn(db, charfile)); });
  if (!read) return nullptr;
  return &memory.characters.emplace(charfile, std::move(*read)).first->second;
}

// The error handling of most reads: reported on the console.
void reportError(const sql::SQLException& error) {
  reportSqlError(error);
}

// The error handling of the two skill reads: written to standard error and
// passed on (called within the handler).
[[noreturn]] void reportAndRethrow(const sql::SQLException& error) {
  std::cerr << "SQL Exception: " << withoutSecret(error) << std::endl;
  throw;
}

// Runs one counter upsert whose only parameter is the character file name.
void bumpCounter(const char* statement, KillCounter counter, const std::string& charfile) {
  if (CharacterProgress* progress = characterInMemory(charfile)) countIn(*progress, counter);
  runStoreWrite("a kill counter",
                [statement, charfile](StoreSession& db) { db.update(statement, {charfile}); });
}

// Runs `work` as one of the two skill reads, which report a database error on
// standard error and pass it on.
template <typename Work>
auto runSkillRead(Work&& work) {
  using Result = decltype(work(std::declval<StoreSession&>()));
  return runStoreOperationOr([](const sql::SQLException& error) -> Result { reportAndRethrow(error); },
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
// what that returns, in one transaction; memory keeps what was committed.
template <typename Next>
std::optional<XpUpdate> updateXp(const std::string& charfile, Next&& next) {
  const std::optional<XpUpdate> update =
      runStoreTransaction(std::optional<XpUpdate>(), [&](StoreSession& db) -> std::optional<XpUpdate> {
        XpUpdate update;
        update.before = db.query(statements::kXpForUpdate, {charfile}, [](sql::ResultSet& rows) {
          return rows.next() ? static_cast<int64_t>(rows.getInt64("xp")) : int64_t{0};
        });
        update.after = next(update.before);
        db.update(statements::kSetXp, {charfile, update.after});
        return update;
      });
  if (update)
    if (CharacterProgress* progress = characterInMemory(charfile)) setXpIn(*progress, update->after);
  return update;
}

// Every row of skills_settings by its key.
std::map<std::string, SkillSettings> readAllSkillSettingsIn(const StoreSession& db) {
  return db.query(statements::kAllSkillSettings, {}, [](sql::ResultSet& rows) {
    std::map<std::string, SkillSettings> all;
    while (rows.next()) {
      SkillSettings settings;
      settings.skillname = rows.getString("skillname");
      settings.requiredSkill = rows.getString("required_skill");
      for (size_t level = 0; level < settings.levelCost.size(); ++level)
        settings.levelCost[level] = rows.getInt(kLevelColumns[level]);
      all.emplace(settings.skillname, std::move(settings));
    }
    return all;
  });
}

}  // namespace

void addPveKill(const std::string& charfile) {
  bumpCounter(statements::kAddPveKill, KillCounter::pveKill, charfile);
}
void addPvpKill(const std::string& charfile) {
  bumpCounter(statements::kAddPvpKill, KillCounter::pvpKill, charfile);
}
void addPvpDeath(const std::string& charfile) {
  bumpCounter(statements::kAddPvpDeath, KillCounter::pvpDeath, charfile);
}
void addPveDeath(const std::string& charfile) {
  bumpCounter(statements::kAddPveDeath, KillCounter::pveDeath, charfile);
}

KillCounters getKillCounters(const std::string& charfile) {
  if (writeBehindActive()) {
    const CharacterProgress* progress = loadedCharacter(charfile, reportError);
    return progress ? progress->kills : KillCounters{};
  }
  return runStoreOperation(KillCounters{}, [&](StoreSession& db) {
    return db.query(statements::kGetKills, {charfile},
                    [](sql::ResultSet& rows) { return rows.next() ? killCountersOf(rows) : KillCounters{}; });
  });
}

bool addXp(const std::string& charfile, int32_t amount) {
  if (CharacterProgress* progress = characterInMemory(charfile)) addXpIn(*progress, amount);
  return runStoreWrite("an XP gain", [charfile, amount](StoreSession& db) {
    db.update(statements::kAddXp, {charfile, amount, amount});
  });
}

void subtractXp(const std::string& charfile, int32_t amount) {
  if (CharacterProgress* progress = characterInMemory(charfile)) subtractXpIn(*progress, amount);
  runStoreWrite("an XP loss", [charfile, amount](StoreSession& db) { subtractXpIn(db, charfile, amount); });
}

int64_t getXp(const std::string& charfile) {
  if (writeBehindActive()) {
    const CharacterProgress* progress = loadedCharacter(charfile, reportError);
    return progress ? progress->xp : 0;
  }
  return runStoreOperation(int64_t{0}, [&](StoreSession& db) {
    return db.query(statements::kGetXp, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? static_cast<int64_t>(rows.getInt64("xp")) : int64_t{0};
    });
  });
}

std::string getSkillTree(const std::string& charfile) {
  if (writeBehindActive()) {
    const CharacterProgress* progress = loadedCharacter(charfile, reportError);
    return progress ? progress->skillTree : std::string();
  }
  return runStoreOperation(std::string(), [&](StoreSession& db) { return readSkillTreeIn(db, charfile); });
}

SkillLevels getSkills(const std::string& charfile) {
  if (writeBehindActive()) return loadedCharacter(charfile, reportAndRethrow)->skills;
  return runSkillRead([&](StoreSession& db) {
    SkillLevels levels;
    levels.charfile = charfile;
    readSkillsIn(db, levels);
    return levels;
  });
}

void saveSkills(const SkillLevels& levels) {
  if (CharacterProgress* progress = characterInMemory(levels.charfile)) saveSkillsIn(*progress, levels);
  runStoreWrite("a skill row", [levels](StoreSession& db) { saveSkillsIn(db, levels); });
}

bool buySkillLevel(const SkillLevels& levels, int32_t cost) {
  if (CharacterProgress* progress = characterInMemory(levels.charfile)) {
    subtractXpIn(*progress, cost);
    saveSkillsIn(*progress, levels);
  }
  return runStoreWriteTransaction("a skill purchase", [levels, cost](StoreSession& db) {
    subtractXpIn(db, levels.charfile, cost);
    saveSkillsIn(db, levels);
  });
}

SkillSettings getSkillSettings(const std::string& skillname) {
  if (writeBehindActive()) {
    ProgressCache& memory = cache();
    if (!memory.costs) memory.costs = runSkillRead(readAllSkillSettingsIn);
    auto found = memory.costs->find(skillname);
    if (found == memory.costs->end()) throw SkillNotFound(skillname);
    return found->second;
  }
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
  const std::optional<int32_t> before =
      runStoreTransaction(std::optional<int32_t>(), [&](StoreSession& db) -> std::optional<int32_t> {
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
  if (before)
    if (CharacterProgress* progress = characterInMemory(charfile)) setSkillLevelIn(*progress, skill, level);
  return before;
}

void loadCharacterProgress(const std::string& charfile) {
  if (writeBehindActive()) loadedCharacter(charfile, [](const sql::SQLException&) {});
}

void refreshSkillCosts() {
  if (!writeBehindActive()) return;
  const uint64_t generation = cache().generation;
  queueRead(
      [generation](StoreSession& db) -> std::function<void()> {
        auto costs = std::make_shared<std::map<std::string, SkillSettings>>(readAllSkillSettingsIn(db));
        return [generation, costs] {
          if (cache().generation == generation) cache().costs = std::move(*costs);
        };
      },
      "the skill costs");
}

void noteCharacterType(const std::string& charfile, const std::string& type) {
  if (CharacterProgress* progress = characterInMemory(charfile)) progress->skillTree = type;
}

void forgetProgressCache() {
  ProgressCache& memory = cache();
  memory.characters.clear();
  memory.costs.reset();
  ++memory.generation;
}
