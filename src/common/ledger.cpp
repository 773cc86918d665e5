#include "common/ledger.h"

#include <algorithm>

#include "db/db_text.h"
#include "db/ledger_store.h"
#include "db/progress_store.h"

bool ledgerEnabled = false;

void resetLedger() {
  ledgerEnabled = false;
}

const char* ledgerKindText(LedgerKind kind) {
  switch (kind) {
    case LedgerKind::TradeReward:
      return "trade reward";
    case LedgerKind::TradeBonus:
      return "trade bonus";
    case LedgerKind::PveReward:
      return "pve reward";
    case LedgerKind::PveBonus:
      return "pve bonus";
    case LedgerKind::KillBonus:
      return "kill bonus";
    case LedgerKind::XpGrant:
      return "xp grant";
    case LedgerKind::SkillPurchase:
      return "skill purchase";
    case LedgerKind::BountyOrder:
      return "bounty order";
    case LedgerKind::BountyRefund:
      return "bounty refund";
    case LedgerKind::BountyPayout:
      return "bounty payout";
    case LedgerKind::AreaTax:
      return "area tax";
    case LedgerKind::AdminXp:
      return "admin xp";
    case LedgerKind::AdminSkill:
      return "admin skill";
  }
  return "unknown";
}

void recordLedger(const std::string& charfile, const std::wstring& charname, LedgerKind kind, int64_t credits,
                  int64_t xp, const std::string& detail) {
  if (!ledgerEnabled) return;
  addLedgerLine(charfile, dbText(charname), ledgerKindText(kind), credits, xp, detail);
}

void recordRewardPaid(const std::string& charfile, const std::wstring& charname, LedgerKind rewardKind,
                      LedgerKind bonusKind, int64_t paid, int64_t reward, const std::string& detail) {
  const int64_t toReward = std::clamp<int64_t>(paid, 0, std::max<int64_t>(reward, 0));
  const int64_t toBonus = paid - toReward;
  if (toReward > 0) recordLedger(charfile, charname, rewardKind, toReward, 0, detail);
  if (toBonus > 0) recordLedger(charfile, charname, bonusKind, toBonus, 0, detail);
}

bool grantXp(const std::string& charfile, const std::wstring& charname, int32_t amount,
             const std::string& detail) {
  if (!addXp(charfile, amount)) return false;
  recordLedger(charfile, charname, LedgerKind::XpGrant, 0, amount, detail);
  return true;
}
