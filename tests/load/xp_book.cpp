/*
 * Keeps a running ledger per character file from the plugin's chat lines and from XP credited by
 * the caller, then checks it against the database. The constructor loads the level costs first,
 * since each later charge reads them. Chat lines must arrive in the order they were printed,
 * because every upgrade is judged against the level and XP booked so far. Purchases of unknown
 * outcome stay open on the account until a later line settles them or the final comparison allows
 * for them.
 */
#include "xp_book.h"

#include <cstdlib>
#include <sstream>

namespace {

// The position here is the skill index used for the cost table, the level arrays and the column
// order of the query in compare, so reordering one means reordering all.
constexpr const char* kColumns[4] = {"tradecreditsboost", "autotradewaypoint", "pvekillreward",
                                     "waypointbot"};

// The plugin's answer to a purchase it could not store.
constexpr const char* kUpgradeFailed = "Skill upgrade failed, nothing was spent. Please try again later.";

// The skill of an on/off skill's answer that it is enabled already; -1 for
// any other line.
int alreadyEnabled(const std::string& text) {
  if (text == "Skill 'Trade AutoWaypoint' already Enabled.") return 1;
  if (text == "Skill 'Waypoint Bot' already Enabled.") return 3;
  return -1;
}

// The skill and the level named by a success line of an upgrade; false for
// any other line.
bool upgradeLine(const std::string& text, int& skill, int& level) {
  static const struct {
    const char* start;
    int skill;
  } kLines[] = {{"Skill 'Trade Credits Boost' upgraded to level ", 0},
                {"Skill 'PVE Kill Reward Boost' upgraded to level ", 2},
                {"Skill 'Waypoint Bot' upgraded to level ", 3}};
  if (text == "Skill 'Trade AutoWaypoint' Enabled.") {
    skill = 1;
    level = 1;
    return true;
  }
  // The level is the number right after the matched prefix; atoi gives 0 if no digits follow.
  for (const auto& line : kLines) {
    if (text.rfind(line.start, 0) != 0) continue;
    skill = line.skill;
    level = std::atoi(text.c_str() + std::string(line.start).size());
    return true;
  }
  return false;
}

std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // A row without a separator yields one field, so an empty row gives one empty string rather than
  // an empty list.
  for (;;) {
    const std::size_t bar = row.find(" | ", at);
    out.push_back(row.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) return out;
    at = bar + 3;
  }
}

}  // namespace

XpBook::XpBook(const sim::DbSettings& database) {
  for (int skill = 0; skill < 4; ++skill) {
    std::string columns;
    for (int level = 1; level <= 10; ++level)
      columns += (level > 1 ? ", lvl" : "lvl") + std::to_string(level);
    const auto rows = sim::runSql(
        database, "SELECT " + columns + " FROM skills_settings WHERE skillname = '" + kColumns[skill] + "'");
    // A skill without a settings row keeps costs of zero, so its levels are booked as free.
    if (rows.empty()) continue;
    const auto values = fields(rows.front());
    for (std::size_t level = 0; level < values.size() && level < 10; ++level)
      costs_[skill][level] = std::strtoll(values[level].c_str(), nullptr, 10);
  }
}

void XpBook::chat(const std::string& charfile, const std::string& text) {
  if (text.rfind("Mission completed! Reward: ", 0) == 0) {
    // The amount is fixed by the kind of mission line; the reward figure in the text is not read.
    earned(charfile, 1000);
    return;
  }
  if (text.rfind("Mission successfully completed! Reward: ", 0) == 0) {
    earned(charfile, 500);
    return;
  }
  // Each such line uses up one commit of unknown outcome. With none left, the line falls through
  // and changes nothing, as the purchase surely failed.
  if (text == kUpgradeFailed && unknownCommits_ > 0) {
    --unknownCommits_;
    ++accounts_[charfile].unknown;
    ++unknownPurchases_;
    return;
  }
  if (const int skill = alreadyEnabled(text); skill >= 0) {
    // Enabled means level 1, and stood fills in the levels below its argument, hence 2.
    stood(accounts_[charfile], skill, 2);
    return;
  }
  int skill = 0, level = 0;
  if (!upgradeLine(text, skill, level)) return;
  Account& account = accounts_[charfile];
  // Must run before the checks below. With the book at level 3, one open purchase and a line
  // announcing level 5, level 4 is charged first, so 5 then follows 4 without a violation.
  stood(account, skill, level);
  const int64_t cost = level >= 1 && level <= 10 ? costs_[skill][level - 1] : 0;
  auto fail = [&](const std::string& what) {
    if (violations_.size() < 10) violations_.push_back(charfile + ": " + what + " (" + text + ")");
  };
  if (level != account.levels[skill] + 1)
    fail("level " + std::to_string(level) + " after level " + std::to_string(account.levels[skill]));
  if (account.xp < cost)
    fail("a level costing " + std::to_string(cost) + " XP bought with " + std::to_string(account.xp));
  // Booked even after a violation, so that the ledger follows the plugin and later lines are
  // judged from the announced level.
  account.xp -= cost;
  account.levels[skill] = level;
  ++levelsBought_;
}

void XpBook::stood(Account& account, int skill, int level) {
  while (account.unknown > 0 && account.levels[skill] + 1 < level) {
    // Levels count from 1 and costs from 0, so the current level indexes the cost of the next one.
    const int64_t cost = costs_[skill][account.levels[skill]];
    account.xp -= cost;
    account.unannounced += cost;
    ++account.levels[skill];
    --account.unknown;
    ++unknownStood_;
  }
}

bool XpBook::agrees(const Account& book, const Account& store) const {
  int extra = 0;
  int64_t xp = book.xp;
  for (int skill = 0; skill < 4; ++skill) {
    // A level the book holds was shown by the plugin, so the store may not have less.
    if (store.levels[skill] < book.levels[skill]) return false;
    for (int level = book.levels[skill] + 1; level <= store.levels[skill] && level <= 10; ++level) {
      xp -= costs_[skill][level - 1];
      ++extra;
    }
    if (store.levels[skill] > 10) return false;
  }
  // Fewer extra levels than open purchases is fine, but the XP must match to the point. With the
  // book at level 2 and the store at 3, the cost of level 3 must be gone.
  return extra <= book.unknown && xp == store.xp;
}

int64_t XpBook::npcKillXp(const std::string& charfile) const {
  const auto it = accounts_.find(charfile);
  const int level = it == accounts_.end() ? 0 : it->second.levels[2];
  // Levels 0 to 6 pay 50, level 7 pays 100 and level 10 pays 250.
  return level < 7 ? 50 : (level - 5) * 50;
}

std::map<std::string, int64_t> XpBook::xpByFile() const {
  std::map<std::string, int64_t> xp;
  for (const auto& [file, account] : accounts_) xp[file] = account.xp + account.unannounced;
  return xp;
}

std::map<std::string, std::array<int, 4>> XpBook::levelsByFile() const {
  std::map<std::string, std::array<int, 4>> levels;
  for (const auto& [file, account] : accounts_) levels[file] = account.levels;
  return levels;
}

std::size_t XpBook::compare(const sim::DbSettings& database, std::vector<std::string>& wrong) const {
  std::map<std::string, Account> stored;
  for (const std::string& row : sim::runSql(database, "SELECT charfile, xp FROM mp_kills")) {
    const auto f = fields(row);
    if (f.size() == 2) stored[f[0]].xp = std::strtoll(f[1].c_str(), nullptr, 10);
  }
  for (const std::string& row :
       sim::runSql(database, "SELECT charfile, " + std::string(kColumns[0]) + ", " + kColumns[1] + ", " +
                                 kColumns[2] + ", " + kColumns[3] + " FROM skills")) {
    const auto f = fields(row);
    if (f.size() != 5) continue;
    for (int skill = 0; skill < 4; ++skill) stored[f[0]].levels[skill] = std::atoi(f[skill + 1].c_str());
  }
  std::size_t differ = 0;
  auto check = [&](const std::string& file, const Account& book, const Account& store) {
    if (agrees(book, store)) return;
    ++differ;
    // Only the text is capped at ten entries; the returned count still includes every difference.
    if (wrong.size() >= 10) return;
    std::ostringstream line;
    line << file << ": book " << book.xp << " XP, levels " << book.levels[0] << "/" << book.levels[1] << "/"
         << book.levels[2] << "/" << book.levels[3] << "; store " << store.xp << " XP, levels "
         << store.levels[0] << "/" << store.levels[1] << "/" << store.levels[2] << "/" << store.levels[3];
    wrong.push_back(line.str());
  };
  for (const auto& [file, book] : accounts_) {
    const auto it = stored.find(file);
    // A character absent from the store counts as zero XP and no levels, so an empty book account
    // still agrees.
    check(file, book, it == stored.end() ? Account{} : it->second);
  }
  // The reverse pass catches XP or levels stored for characters the book never heard of.
  for (const auto& [file, store] : stored)
    if (!accounts_.count(file)) check(file, Account{}, store);
  return differ;
}
