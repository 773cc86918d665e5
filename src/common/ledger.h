// The ledger: one line for every change of credits or XP that the plugin
// makes, kept in the database while [Audit] Ledger is true. A ledger line
// that cannot be written never blocks or undoes the change it records.
#pragma once

#include <cstdint>
#include <string>

// What a ledger line records.
enum class LedgerKind {
  TradeReward,    // a completed trade mission's reward
  TradeBonus,     // its Trade Credits Boost bonus
  PveReward,      // a completed PvE mission's reward to one member
  PveBonus,       // its PVE Kill Reward Boost bonus
  KillBonus,      // the PVE Kill Reward Boost credits for a destroyed NPC ship
  XpGrant,        // XP earned (missions, kills)
  SkillPurchase,  // XP spent on a skill level
  BountyOrder,    // credits paid to put a bounty on someone
  BountyRefund,   // credits given back for a bounty
  BountyPayout,   // a bounty paid to its hunter
  AreaTax,        // area tax taken
  AdminXp,        // XP set or changed by an admin
  AdminSkill,     // a skill level set by an admin
  SkillRefund,    // XP given back for a skill purchase the database refused
};

// The kind as stored and shown, e.g. "trade reward".
const char* ledgerKindText(LedgerKind kind);

// [Audit] Ledger: true writes the ledger; false (the default) writes nothing.
extern bool ledgerEnabled;

// Back to the value at load: the ledger is off.
void resetLedger();

// Records one change of the character of `charfile` (named `charname`): the
// credits and the XP it gained (negative when it lost them), with a short
// detail such as the mission or the victim. Nothing happens while the ledger
// is off; a failed write is reported like every store error. Inside a
// LedgerBatch the line is written when the batch ends.
void recordLedger(const std::string& charfile, const std::wstring& charname, LedgerKind kind, int64_t credits,
                  int64_t xp, const std::string& detail);

// The ledger lines of one event (a completion, a kill), written together in
// one statement when the outermost batch ends instead of one by one. While a
// batch lives, recordLedger keeps its lines; a batch opened inside another
// adds to the outer one.
class LedgerBatch {
 public:
  LedgerBatch();
  LedgerBatch(const LedgerBatch&) = delete;
  LedgerBatch& operator=(const LedgerBatch&) = delete;
  ~LedgerBatch();

 private:
  bool outermost_;
};

// Records a payment of a reward and its bonus of which `paid` credits went
// through the cash limit: the reward counts first (a line of `rewardKind`),
// what was paid beyond it is the bonus (a line of `bonusKind`). A part of
// which nothing was paid gets no line.
void recordRewardPaid(const std::string& charfile, const std::wstring& charname, LedgerKind rewardKind,
                      LedgerKind bonusKind, int64_t paid, int64_t reward, const std::string& detail);

// Adds XP to the character (db/progress_store addXp) and records the grant
// once it is stored; false, with nothing recorded, when it was not.
bool grantXp(const std::string& charfile, const std::wstring& charname, int32_t amount,
             const std::string& detail);
