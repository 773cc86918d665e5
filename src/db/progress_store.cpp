/*
 * Reads and writes the characters' kills, XP and skills in the database. Kill counts, XP gains and
 * losses, skill rows and purchases become WriteRecords handed to submitWrite, and kWrites says
 * which statement or function carries out each kind. The setters of XP and single skill levels
 * instead run a locking transaction at once and note the result after it. Reads return an empty
 * StoreRead on a database error, while a missing row gives zeros or empty text. The apply
 * functions repeat skill writes on progress held in memory, so their rules have to change together
 * with the SQL.
 */
#include "db/progress_store.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

#include "db/connection.h"
#include "db/store_operation.h"

namespace {

// The statements of the progress store.
namespace statements {
// The four counter statements add 1 inside the database, so no earlier read is needed and two
// servers counting at once do not overwrite each other. They need a unique key on charfile:
// without one, ON DUPLICATE KEY would never apply and each kill would add a row.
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
// bind: charfile, amount
constexpr const char* kAddXp =
    "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 0, 0, 0, 0, ?) "
    "ON DUPLICATE KEY UPDATE xp = xp + VALUES(xp)";
// bind: charfile, amount
constexpr const char* kSubtractXp =
    "INSERT INTO mp_kills (charfile, xp) VALUES (?, 0) ON DUPLICATE KEY UPDATE xp = GREATEST(0, xp - ?)";
// A skill purchase's claim on its XP: a row only where they cover the cost.
// bind: cost, charfile, cost
constexpr const char* kSpendXp = "UPDATE mp_kills SET xp = xp - ? WHERE charfile = ? AND xp >= ?";
// Plain read without a lock, for showing the XP; a change that depends on the old value reads
// through kXpForUpdate instead.
constexpr const char* kGetXp = "SELECT xp FROM mp_kills WHERE charfile = ?";
constexpr const char* kGetSkillTree = "SELECT skilltree FROM mp_chars WHERE charfile = ?";
constexpr const char* kGetSkills =
    "SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills WHERE charfile = ?";
constexpr const char* kUpdateSkills =
    "UPDATE skills SET tradecreditsboost = ?, autotradewaypoint = ?, pvekillreward = ?, waypointbot = ? "
    "WHERE charfile = ?";
// A skill purchase's levels: each raised to the purchase's, none lowered, and
// a row only where the purchase raises one of them.
// bind: the four levels, charfile, the four levels
constexpr const char* kRaiseSkills =
    "UPDATE skills SET tradecreditsboost = GREATEST(tradecreditsboost, ?), "
    "autotradewaypoint = GREATEST(autotradewaypoint, ?), pvekillreward = GREATEST(pvekillreward, ?), "
    "waypointbot = GREATEST(waypointbot, ?) WHERE charfile = ? AND (tradecreditsboost < ? OR "
    "autotradewaypoint < ? OR pvekillreward < ? OR waypointbot < ?)";
// COUNT(*) gives one row even when the character has none, so the answer lies in the number and
// not in whether a row came back. FOR UPDATE locks what it finds until the transaction ends.
constexpr const char* kHasSkillRow = "SELECT COUNT(*) FROM skills WHERE charfile = ? FOR UPDATE";
constexpr const char* kInsertSkills =
    "INSERT INTO skills (charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot) "
    "VALUES (?, ?, ?, ?, ?)";
constexpr const char* kGetSkillSettings = "SELECT * FROM skills_settings WHERE skillname = ?";
constexpr const char* kGetKills =
    "SELECT pve, pvp, pvp_deaths, pve_deaths, xp FROM mp_kills WHERE charfile = ?";
constexpr const char* kAllSkillSettings = "SELECT * FROM skills_settings";
// The rows of many characters in one query: for each table a branch that
// reads its rows of all of them, the table's number and the row's charfile
// first, joined by UNION ALL. Read by place: 1 the table, 2 the charfile, 3
// to 6 the counters or the skill levels, 7 the XP, 8 the type. Each branch
// ends with the list of charfiles, "(?, ?, ...)".
constexpr const char* kKillsBranch =
    "SELECT 0, charfile, pve, pvp, pvp_deaths, pve_deaths, xp, '' FROM mp_kills WHERE charfile IN ";
// The literal 0 and '' fill the places this table has no value for, since UNION ALL needs the same
// number of columns, here eight, from each branch. The leading space separates the branch from the
// list before it.
constexpr const char* kSkillsBranch =
    " UNION ALL SELECT 1, charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot, 0, '' "
    "FROM skills WHERE charfile IN ";
constexpr const char* kSkillTreeBranch =
    " UNION ALL SELECT 2, charfile, 0, 0, 0, 0, 0, skilltree FROM mp_chars WHERE charfile IN ";
// Locks the row until the transaction ends, so that another change to existing XP waits instead of
// slipping in between the read and kSetXp.
constexpr const char* kXpForUpdate = "SELECT xp FROM mp_kills WHERE charfile = ? FOR UPDATE";
// bind: charfile, xp
constexpr const char* kSetXp =
    "INSERT INTO mp_kills (charfile, xp) VALUES (?, ?) ON DUPLICATE KEY UPDATE xp = VALUES(xp)";
}  // namespace statements

// The statements on one skill level, by SkillColumn.
struct SkillLevelStatements {
  const char* read;    // the level, bind 1 = charfile
  const char* update;  // bind 1 = level, 2 = charfile
  const char* insert;  // a new row, bind 1 = charfile, 2 = level
};
// Indexed by the numeric value of SkillColumn, so the entries have to stand in the enum's order. A
// column name cannot be a bound parameter, which is why each skill has its own three texts.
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

// The values of the skill writes: skillRow binds charfile and the four
// levels; skillPurchase binds charfile, cost and the four levels.
constexpr std::size_t kRowLevels = 1;
constexpr std::size_t kPurchaseCost = 1;
constexpr std::size_t kPurchaseLevels = 2;

// The character's skill levels, all 0 without a row.
SkillLevels readSkillsIn(const StoreSession& db, const std::string& charfile) {
  SkillLevels levels;
  // Set before the query, so that the levels name their character even when no row is found.
  levels.charfile = charfile;
  db.query(statements::kGetSkills, {charfile}, [&](sql::ResultSet& rows) {
    if (!rows.next()) return;
    levels.tradecreditsboost = rows.getInt("tradecreditsboost");
    levels.autotradewaypoint = rows.getInt("autotradewaypoint");
    levels.pvekillreward = rows.getInt("pvekillreward");
    levels.waypointbot = rows.getInt("waypointbot");
  });
  return levels;
}

std::string readSkillTreeIn(const StoreSession& db, const std::string& charfile) {
  return db.query(statements::kGetSkillTree, {charfile}, [](sql::ResultSet& rows) {
    return rows.next() ? std::string(rows.getString("skilltree")) : std::string();
  });
}

// Reads the row the cursor stands on, so the caller must have had true from next(). Columns are
// taken by name, which leaves the order in the SELECT free.
KillCounters killCountersOf(sql::ResultSet& rows) {
  KillCounters kills;
  kills.pve = rows.getInt("pve");
  kills.pvp = rows.getInt("pvp");
  kills.pvpDeaths = rows.getInt("pvp_deaths");
  kills.pveDeaths = rows.getInt("pve_deaths");
  return kills;
}

SkillSettings skillSettingsOf(sql::ResultSet& rows) {
  SkillSettings settings;
  settings.skillname = rows.getString("skillname");
  settings.requiredSkill = rows.getString("required_skill");
  // The place in levelCost is one less than the level: place 0 takes lvl1 and place 9 takes lvl10.
  // levelCost may not be longer than kLevelColumns, or the loop would read past the names.
  for (size_t level = 0; level < settings.levelCost.size(); ++level)
    settings.levelCost[level] = rows.getInt(kLevelColumns[level]);
  return settings;
}

// The skill reads write a database error on standard error.
template <typename Work>
auto runSkillRead(Work&& work) {
  using Result = decltype(work(std::declval<StoreSession&>()));
  // Result is deduced from what the work returns and then wrapped in StoreRead, so an error stays
  // apart from an answer that is itself empty. In readSkillSettings, for example, an empty outer
  // value means the database failed and an empty inner one means there is no such skill.
  return runStoreOperationOr(
      [](const sql::SQLException& error) -> StoreRead<Result> {
        reportSkillReadError(error);
        return std::nullopt;
      },
      [&](StoreSession& db) -> StoreRead<Result> { return work(db); });
}

// The four levels bound from `first` on, in column order.
SkillLevels levelsAt(const WriteRecord& record, std::size_t first) {
  // Serves both record layouts, since the charfile is at 0 in each and only the start of the
  // levels differs: with `first` at 2, as for a purchase, the levels are read from places 2 to 5.
  SkillLevels levels;
  levels.charfile = textValue(record, 0);
  levels.tradecreditsboost = intValue(record, first);
  levels.autotradewaypoint = intValue(record, first + 1);
  levels.pvekillreward = intValue(record, first + 2);
  levels.waypointbot = intValue(record, first + 3);
  return levels;
}

// The four levels as bound values, in column order.
std::vector<DbParam> levelValues(const SkillLevels& levels) {
  // The order here has to agree with levelsAt and with the placeholders of kRaiseSkills; two
  // levels swapped here would be stored in each other's columns without an error, as all four are
  // integers.
  return {levels.tradecreditsboost, levels.autotradewaypoint, levels.pvekillreward, levels.waypointbot};
}

// The skill row's update, else its insert.
void saveSkillsIn(const StoreSession& db, const SkillLevels& levels) {
  const int updated =
      db.update(statements::kUpdateSkills, {levels.tradecreditsboost, levels.autotradewaypoint,
                                            levels.pvekillreward, levels.waypointbot, levels.charfile});
  if (updated == 0)
    db.update(statements::kInsertSkills, {levels.charfile, levels.tradecreditsboost, levels.autotradewaypoint,
                                          levels.pvekillreward, levels.waypointbot});
}

void runSkillRow(const StoreSession& db, const WriteRecord& record) {
  saveSkillsIn(db, levelsAt(record, kRowLevels));
}

// The purchase's character as the console names it.
std::string purchaser(const WriteAbout& about) {
  // The character's name is optional in a record, so the message falls back to the charfile.
  return about.charname.empty() ? "the character of file " + about.charfile : about.charname;
}

// A skill purchase is a claim: the XP are spent only where the database still
// holds them, and the levels are raised only where the database holds one of
// them lower, so that XP and levels spent or bought on another server meanwhile
// are not spent or bought again; no level is lowered. A cost of 0 or less
// claims no XP: it is subtracted as an XP loss is.
void runSkillPurchase(const StoreSession& db, const WriteRecord& record) {
  // Has to run inside a transaction that a thrown exception rolls back: the XP are taken first,
  // and the refusal for levels already held comes after that.
  const std::string& charfile = textValue(record, 0);
  const int32_t cost = intValue(record, kPurchaseCost);
  if (cost <= 0) {
    // A negative cost adds XP here: with 100 XP and a cost of -50 the statement computes 100 -
    // (-50) = 150.
    db.update(statements::kSubtractXp, {charfile, cost});
  } else if (db.update(statements::kSpendXp, {cost, charfile, cost}) == 0) {
    // The test and the subtraction are one statement, so the XP cannot change between them. With
    // 100 XP and a cost of 120 the WHERE clause matches nothing; a character without a row ends
    // here as well, having no XP to spend.
    throw WriteNotCovered("a skill purchase for " + purchaser(record.about) +
                          " is not covered: the database holds fewer than " + std::to_string(cost) +
                          " XP (spent since, perhaps on another server)");
  }
  const SkillLevels levels = levelsAt(record, kPurchaseLevels);
  const std::vector<DbParam> bought = levelValues(levels);
  // kRaiseSkills needs nine values: the four levels for GREATEST, the charfile, then the same four
  // levels for the comparison.
  std::vector<DbParam> raise = bought;
  raise.push_back(charfile);
  raise.insert(raise.end(), bought.begin(), bought.end());
  // Stored levels 2, 0, 1, 0 and bought levels 3, 0, 1, 0 match on the first comparison, and the
  // row becomes 3, 0, 1, 0. Were the stored levels 3, 0, 1, 0 already, no comparison would hold
  // and no row would be changed.
  if (db.update(statements::kRaiseSkills, raise) > 0) return;
  // No changed row can mean two things: the character has no skill row yet, or has one in which no
  // level is lower. Only this count tells them apart; the first case goes on to the insert and the
  // second is refused.
  const bool hasRow = db.query(statements::kHasSkillRow, {charfile},
                               [](sql::ResultSet& rows) { return rows.next() && rows.getInt(1) > 0; });
  if (hasRow)
    throw WriteNotCovered("a skill purchase for " + purchaser(record.about) +
                          " is not covered: the database holds its levels already (bought since, perhaps on "
                          "another server)");
  db.update(statements::kInsertSkills, {charfile, levels.tradecreditsboost, levels.autotradewaypoint,
                                        levels.pvekillreward, levels.waypointbot});
}

// An entry has either a statement text or a function. For a text, the record's values stand in the
// order of its placeholders, as xpGain's charfile and amount do for kAddXp; the functions are for
// kinds that may need more than one statement or must look at the outcome.
constexpr WriteStatement kWrites[] = {
    {WriteKind::pveKill, statements::kAddPveKill, nullptr},
    {WriteKind::pvpKill, statements::kAddPvpKill, nullptr},
    {WriteKind::pvpDeath, statements::kAddPvpDeath, nullptr},
    {WriteKind::pveDeath, statements::kAddPveDeath, nullptr},
    {WriteKind::xpGain, statements::kAddXp, nullptr},
    {WriteKind::xpLoss, statements::kSubtractXp, nullptr},
    {WriteKind::skillRow, nullptr, runSkillRow},
    {WriteKind::skillPurchase, nullptr, runSkillPurchase},
    {WriteKind::xpSet, statements::kSetXp, nullptr},
};

// The kind alone picks the counter; the charfile is the one value the four statements bind.
WriteOutcome count(WriteKind kind, const std::string& charfile) {
  return submitWrite({kind, {charfile}, aboutCharacter(charfile)});
}

// Reads the character's XP (0 without a row), gives it to `next` and stores
// what that returns, in one transaction.
template <typename Next>
std::optional<XpUpdate> updateXp(const std::string& charfile, Next&& next) {
  // The outer value stays empty when the transaction fails, so callers can tell a failed change
  // from one that left the XP as they were.
  const std::optional<XpUpdate> update =
      runStoreTransaction(std::optional<XpUpdate>(), [&](StoreSession& db) -> std::optional<XpUpdate> {
        XpUpdate update;
        // A character without a row counts as having 0 XP, and kSetXp then creates the row, so
        // this works for one who never had a kill or XP.
        update.before = db.query(statements::kXpForUpdate, {charfile}, [](sql::ResultSet& rows) {
          return rows.next() ? static_cast<int64_t>(rows.getInt64("xp")) : int64_t{0};
        });
        update.after = next(update.before);
        db.update(statements::kSetXp, {charfile, update.after});
        return update;
      });
  // Noted only after the transaction has returned, since a note of a rolled-back change would put
  // XP into memory that the database does not hold. It carries the resulting XP, not the
  // difference.
  if (update) noteCommittedWrite({WriteKind::xpSet, {charfile, update->after}, aboutCharacter(charfile)});
  return update;
}

}  // namespace

WriteOutcome addPveKill(const std::string& charfile) {
  return count(WriteKind::pveKill, charfile);
}
WriteOutcome addPvpKill(const std::string& charfile) {
  return count(WriteKind::pvpKill, charfile);
}
WriteOutcome addPvpDeath(const std::string& charfile) {
  return count(WriteKind::pvpDeath, charfile);
}
WriteOutcome addPveDeath(const std::string& charfile) {
  return count(WriteKind::pveDeath, charfile);
}

WriteOutcome addXp(const std::string& charfile, int32_t amount, const std::string& charname) {
  return submitWrite({WriteKind::xpGain, {charfile, amount}, aboutCharacter(charfile, charname, 0, amount)});
}

WriteOutcome subtractXp(const std::string& charfile, int32_t amount) {
  // The bound amount stays as given, because kSubtractXp does the subtracting; only the XP change
  // in the description is negated. Widening to int64_t first keeps the negation of the smallest
  // int32_t in range.
  return submitWrite(
      {WriteKind::xpLoss, {charfile, amount}, aboutCharacter(charfile, {}, 0, -int64_t{amount})});
}

WriteOutcome saveSkills(const SkillLevels& levels) {
  std::vector<DbParam> values{levels.charfile};
  // The levels follow the charfile and so start at place 1, where kRowLevels expects them. The
  // temporary vector lives until the loop ends, so its elements can be moved out.
  for (DbParam& level : levelValues(levels)) values.push_back(std::move(level));
  return submitWrite({WriteKind::skillRow, std::move(values), aboutCharacter(levels.charfile)});
}

// `levels` holds all four levels as they are to be after the purchase, not just the bought one;
// the unchanged ones pass through GREATEST without effect. The cost goes between charfile and
// levels, which is what kPurchaseCost and kPurchaseLevels rely on.
WriteOutcome buySkillLevel(const SkillLevels& levels, int32_t cost, const std::string& charname) {
  std::vector<DbParam> values{levels.charfile, cost};
  for (DbParam& level : levelValues(levels)) values.push_back(std::move(level));
  return submitWrite({WriteKind::skillPurchase, std::move(values),
                      aboutCharacter(levels.charfile, charname, 0, -int64_t{cost})});
}

StoreRead<KillCounters> readKillCounters(const std::string& charfile) {
  return runStoreOperation(StoreRead<KillCounters>(), [&](StoreSession& db) {
    // A character without a row gets fresh counters inside a filled StoreRead, so an empty result
    // is left to mean an error.
    return StoreRead<KillCounters>(db.query(statements::kGetKills, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? killCountersOf(rows) : KillCounters{};
    }));
  });
}

StoreRead<int64_t> readXp(const std::string& charfile) {
  return runStoreOperation(StoreRead<int64_t>(), [&](StoreSession& db) {
    return StoreRead<int64_t>(db.query(statements::kGetXp, {charfile}, [](sql::ResultSet& rows) {
      return rows.next() ? static_cast<int64_t>(rows.getInt64("xp")) : int64_t{0};
    }));
  });
}

StoreRead<std::string> readSkillTree(const std::string& charfile) {
  return runStoreOperation(StoreRead<std::string>(), [&](StoreSession& db) {
    return StoreRead<std::string>(readSkillTreeIn(db, charfile));
  });
}

StoreRead<SkillLevels> readSkills(const std::string& charfile) {
  return runSkillRead([&](StoreSession& db) { return readSkillsIn(db, charfile); });
}

StoreRead<std::optional<SkillSettings>> readSkillSettings(const std::string& skillname) {
  return runSkillRead([&](StoreSession& db) {
    return db.query(statements::kGetSkillSettings, {skillname}, [&](sql::ResultSet& rows) {
      return rows.next() ? std::optional<SkillSettings>(skillSettingsOf(rows)) : std::nullopt;
    });
  });
}

std::map<std::string, SkillSettings> readAllSkillSettingsIn(const StoreSession& db) {
  return db.query(statements::kAllSkillSettings, {}, [](sql::ResultSet& rows) {
    std::map<std::string, SkillSettings> all;
    while (rows.next()) {
      SkillSettings settings = skillSettingsOf(rows);
      // The key is copied from the name before the settings are moved, as a pair builds its first
      // member first. If a name comes twice, emplace keeps the earlier row.
      all.emplace(settings.skillname, std::move(settings));
    }
    return all;
  });
}

StoreRead<std::map<std::string, SkillSettings>> readAllSkillSettings() {
  return runSkillRead([](StoreSession& db) { return readAllSkillSettingsIn(db); });
}

// Makes three separate queries on the caller's session. The database's exceptions are not caught
// here and reach the caller, unlike in the StoreRead functions.
CharacterProgress readCharacterProgressIn(const StoreSession& db, const std::string& charfile) {
  CharacterProgress progress;
  db.query(statements::kGetKills, {charfile}, [&](sql::ResultSet& rows) {
    if (!rows.next()) return;
    progress.kills = killCountersOf(rows);
    progress.xp = rows.getInt64("xp");
  });
  progress.skills = readSkillsIn(db, charfile);
  progress.skillTree = readSkillTreeIn(db, charfile);
  return progress;
}

namespace {

// A charfile as the tables' binary collation compares it: trailing spaces
// do not count.
std::string_view comparedCharfile(std::string_view charfile) {
  // For a text of spaces only, or an empty one, find_last_not_of gives npos, and npos + 1 wraps to
  // 0, so the result is empty. For "ab  " it gives 1, and the first two characters stay.
  return charfile.substr(0, charfile.find_last_not_of(' ') + 1);
}

}  // namespace

// The result has one entry for each charfile asked, in the same order, including repeated ones and
// those without rows. One query replaces the three per character that readCharacterProgressIn
// makes.
std::vector<CharacterProgress> readEveryProgressIn(const StoreSession& db,
                                                   const std::vector<std::string>& charfiles) {
  std::vector<CharacterProgress> progress(charfiles.size());
  // The keys are views into the strings of `charfiles`, which must stay unchanged while the map is
  // used. Names that differ only in trailing spaces share one key, so one row fills all their
  // places.
  std::map<std::string_view, std::vector<std::size_t>> asked;  // the places of each charfile
  for (std::size_t i = 0; i < charfiles.size(); ++i) {
    progress[i].skills.charfile = charfiles[i];
    asked[comparedCharfile(charfiles[i])].push_back(i);
  }
  // An empty list would give "IN ()", which is not valid SQL.
  if (charfiles.empty()) return progress;
  // Three charfiles give "(?, ?, ?)"; the names themselves are bound and never put into the text.
  std::string list = "(?";
  for (std::size_t i = 1; i < charfiles.size(); ++i) list += ", ?";
  list += ")";
  const std::string text = statements::kKillsBranch + list + statements::kSkillsBranch + list +
                           statements::kSkillTreeBranch + list;
  std::vector<DbParam> values;
  // Each branch has its own copy of the list, so the names are bound three times over: two
  // charfiles make six values.
  for (int branch = 0; branch < 3; ++branch) values.insert(values.end(), charfiles.begin(), charfiles.end());
  DbStatement read = db.prepare(text.c_str());
  bindParams(*read, values);
  DbResult rows(read->executeQuery());
  // Each character's first row of each table, as the read of one takes it.
  std::vector<std::array<bool, 3>> seen(charfiles.size());
  while (rows->next()) {
    const auto part = static_cast<std::size_t>(rows->getInt64(1));
    const std::string charfile = rows->getString(2);
    const auto found = asked.find(comparedCharfile(charfile));
    // Passes over a row whose name matches no key, and keeps `part` within the three flags of
    // `seen`. A negative table number would become a huge one in the cast and be passed over too.
    if (part >= 3 || found == asked.end()) continue;
    for (const std::size_t i : found->second) {
      if (seen[i][part]) continue;
      seen[i][part] = true;
      CharacterProgress& one = progress[i];
      switch (part) {
        case 0:
          // Read by place because a UNION takes its column names from the first branch: a skill
          // level would otherwise have to be asked for under the name of a kill counter.
          one.kills = {rows->getInt(3), rows->getInt(4), rows->getInt(5), rows->getInt(6)};
          one.xp = rows->getInt64(7);
          break;
        case 1:
          one.skills.tradecreditsboost = rows->getInt(3);
          one.skills.autotradewaypoint = rows->getInt(4);
          one.skills.pvekillreward = rows->getInt(5);
          one.skills.waypointbot = rows->getInt(6);
          break;
        // Only table number 2, the skill tree, can reach this, as higher ones were passed over
        // above.
        default:
          one.skillTree = rows->getString(8);
      }
    }
  }
  return progress;
}

void reportSkillReadError(const sql::SQLException& error) {
  // Compares addresses, not texts: only the one shared object that notConfiguredError returns is
  // kept quiet, so a copy of it would be printed.
  if (&error == &notConfiguredError()) return;
  std::cerr << "SQL Exception: " << withoutSecret(error) << std::endl;
}

// Levels count from 1 and places from 0, so level 3 costs levelCost[2]. A level outside the table,
// such as 0, gives 0, which a caller cannot tell from a level that is free.
int32_t costForLevel(const SkillSettings& settings, int32_t level) {
  if (level < 1 || level > static_cast<int32_t>(settings.levelCost.size())) return 0;
  return settings.levelCost[static_cast<size_t>(level - 1)];
}

std::optional<XpUpdate> setXp(const std::string& charfile, int64_t xp) {
  // The old XP play no part in the new value, but updateXp still reads them for `before` in the
  // result.
  return updateXp(charfile, [&](int64_t) { return xp < 0 ? int64_t{0} : xp; });
}

std::optional<XpUpdate> changeXp(const std::string& charfile, int64_t amount) {
  return updateXp(charfile, [&](int64_t before) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    // Unlike addXpIn, which leaves the XP unchanged past the range, this stops at the largest
    // value. The test comes before the sum because signed overflow is undefined.
    if (amount > 0 && before > kMost - amount) return kMost;
    if (amount < 0 && before < kLeast - amount) return int64_t{0};
    const int64_t after = before + amount;
    // 100 XP changed by -250 would be -150, and become 0.
    return after < 0 ? int64_t{0} : after;
  });
}

std::optional<int32_t> setSkillLevel(const std::string& charfile, SkillColumn skill, int32_t level) {
  const SkillLevelStatements& statements = kSkillLevelStatements[static_cast<size_t>(skill)];
  const std::optional<int32_t> before =
      runStoreTransaction(std::optional<int32_t>(), [&](StoreSession& db) -> std::optional<int32_t> {
        // Kept optional because a stored level of 0 and a missing row both report 0 as the old
        // level, yet the first needs the update and the second the insert.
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
  // Empty after a failed transaction, and then nothing is noted. The values go in as charfile,
  // skill, level, the order applySkillLevelSet reads.
  if (before)
    noteCommittedWrite(
        {WriteKind::skillLevelSet, {charfile, static_cast<int32_t>(skill), level}, aboutCharacter(charfile)});
  return before;
}

void applySkillPurchase(const WriteRecord& record, CharacterProgress& progress) {
  // Pointers to members, so that the test and the raising below run over the same four fields; a
  // new skill has to be added here as well.
  constexpr int32_t SkillLevels::*kLevels[] = {&SkillLevels::tradecreditsboost,
                                               &SkillLevels::autotradewaypoint, &SkillLevels::pvekillreward,
                                               &SkillLevels::waypointbot};
  const SkillLevels bought = levelsAt(record, kPurchaseLevels);
  SkillLevels& held = progress.skills;
  bool raises = false;
  for (int32_t SkillLevels::*level : kLevels) raises = raises || held.*level < bought.*level;
  // Leaves before the XP are touched, so a purchase that raises nothing costs nothing, as the
  // refusal in runSkillPurchase means for the database.
  if (!raises) return;
  const int64_t cost = intValue(record, kPurchaseCost);
  if (cost > 0) {
    // With 80 XP, a cost of 50 leaves 30 and raises the levels; with 40 XP neither changes.
    if (progress.xp < cost) return;
    progress.xp -= cost;
  } else {
    // GREATEST(0, xp - cost); a sum past the range is refused.
    if (progress.xp > std::numeric_limits<int64_t>::max() + cost) return;
    progress.xp = std::max<int64_t>(progress.xp - cost, 0);
  }
  // Takes the higher level of each skill: held 4, 1 and bought 3, 2 become 4, 2, so a level gained
  // elsewhere is not lowered.
  for (int32_t SkillLevels::*level : kLevels) held.*level = std::max(held.*level, bought.*level);
}

// Meant for the two kinds that carry all four levels. Any other kind would be read as a skill row,
// from place 1 on.
SkillLevels skillLevelsOf(const WriteRecord& record) {
  return levelsAt(record, record.kind == WriteKind::skillPurchase ? kPurchaseLevels : kRowLevels);
}

void applySkillLevelSet(const WriteRecord& record, SkillLevels& levels) {
  const int32_t level = intValue(record, 2);
  // The skill travels as its enum number, so renumbering SkillColumn would change the meaning of
  // records already written. A number outside the enum matches no case and leaves the levels as
  // they are.
  switch (static_cast<SkillColumn>(intValue(record, 1))) {
    case SkillColumn::tradecreditsboost:
      levels.tradecreditsboost = level;
      return;
    case SkillColumn::autotradewaypoint:
      levels.autotradewaypoint = level;
      return;
    case SkillColumn::pvekillreward:
      levels.pvekillreward = level;
      return;
    case SkillColumn::waypointbot:
      levels.waypointbot = level;
      return;
  }
}

std::span<const WriteStatement> progressWrites() {
  // The span points at a constant array of static storage, so it stays valid for as long as the
  // program runs.
  return kWrites;
}
