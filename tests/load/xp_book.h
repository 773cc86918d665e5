// The driver's own account of every character's XP and skill levels: XP only
// as the rules pay them for what the driver did (kills by the rules in
// force, completed missions), and a level only with its cost subtracted.
// The store must agree with it at the end. In the modes that wait, a purchase
// whose COMMIT lost its answer is answered as failed, yet it may stand: the
// book counts it as of unknown outcome, takes it as stood when a later line
// of the plugin shows its level, and at the end accepts the store with or
// without each purchase still open, each whole (its level and its cost).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "program/database.h"

class XpBook {
 public:
  // The costs of levels 1 to 10 of the four skills, from the store's
  // skills_settings, in the order PVE1 to PVE4.
  explicit XpBook(const sim::DbSettings& database);

  // XP that the rules pay the character for something the driver saw happen.
  void earned(const std::string& charfile, int64_t xp) { accounts_[charfile].xp += xp; }
  // A line the plugin printed to the character: the XP of a completed mission
  // and the levels bought.
  void chat(const std::string& charfile, const std::string& text);
  // The COMMITs of unknown outcome among the events whose chat lines follow:
  // as many purchases answered as failed may have stood.
  void commitsOfUnknownOutcome(std::size_t count) { unknownCommits_ = count; }

  // The XP the rules pay for an NPC kill at the character's PVE3 level.
  int64_t npcKillXp(const std::string& charfile) const;

  // Compares every account with the store; the differences in `wrong`.
  std::size_t compare(const sim::DbSettings& database, std::vector<std::string>& wrong) const;
  std::size_t characters() const { return accounts_.size(); }
  // Every character's XP as the plugin announced it, by character file: the
  // book's, with the costs of the purchases answered as failed that stood
  // given back (the plugin wrote no ledger line for them).
  std::map<std::string, int64_t> xpByFile() const;
  // Every character's skill levels in the book (PVE1 to PVE4), by character file.
  std::map<std::string, std::array<int, 4>> levelsByFile() const;
  // A character's XP and levels as an earlier run on the same database left
  // them, for a book that holds nothing of it yet.
  void carry(const std::string& charfile, int64_t xp, const std::array<int, 4>& levels) {
    accounts_[charfile] = {xp, levels};
  }
  std::size_t levelsBought() const { return levelsBought_; }
  // Purchases answered as failed after a COMMIT of unknown outcome, and those
  // of them that a later line showed to have stood.
  std::size_t unknownPurchases() const { return unknownPurchases_; }
  std::size_t unknownStood() const { return unknownStood_; }
  const std::vector<std::string>& violations() const { return violations_; }

 private:
  struct Account {
    int64_t xp = 0;
    std::array<int, 4> levels{};
    int unknown = 0;          // purchases of unknown outcome not yet known to have stood
    int64_t unannounced = 0;  // the costs of those that stood
  };
  // The purchases of unknown outcome that the level `level` of `skill`, shown
  // by the plugin, tells stood: the levels below it the book has not.
  void stood(Account& account, int skill, int level);
  // The store's account is the book's with some of its open purchases stood.
  bool agrees(const Account& book, const Account& store) const;
  std::array<std::array<int64_t, 10>, 4> costs_{};
  std::map<std::string, Account> accounts_;
  std::size_t levelsBought_ = 0;
  std::size_t unknownCommits_ = 0;
  std::size_t unknownPurchases_ = 0;
  std::size_t unknownStood_ = 0;
  std::vector<std::string> violations_;
};
