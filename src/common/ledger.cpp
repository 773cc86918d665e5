/*
 * Turns payments and XP grants into ledger rows and hands them to the store. recordLedger writes a
 * row at once, or adds it to the open batch, which the outermost LedgerBatch writes in one call
 * when it is destroyed. While ledgerEnabled is false no row is made, but grantXp still adds the
 * XP.
 */
#include "common/ledger.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "db/db_text.h"
#include "db/ledger_store.h"
#include "db/progress_store.h"
#include "platform/host.h"
#include "util/console.h"
#include "util/text_format.h"

bool ledgerEnabled = false;

namespace {

// The lines of the open batch; empty while none is open.
std::optional<std::vector<LedgerRow>> batch;

}  // namespace

// The first LedgerBatch finds no batch and opens one; a nested one joins it and leaves the writing
// to the first.
LedgerBatch::LedgerBatch() : outermost_(!batch) {
  if (outermost_) batch.emplace();
}

LedgerBatch::~LedgerBatch() {
  if (!outermost_) return;
  const std::vector<LedgerRow> rows = std::move(*batch);
  // Closed before the write, so that the next LedgerBatch is outermost again even when the write
  // fails.
  batch.reset();
  // Destructors are noexcept by default: an exception leaving this one would end the process.
  try {
    addLedgerLines(rows);
  } catch (const std::exception&) {
    // Only a database error is expected here, and the store reports it; the
    // payments stand either way.
    consoleError(formatText(L"LEDGER: {} lines not written\n", rows.size()));
  }
}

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
    case LedgerKind::SkillRefund:
      return "skill refund";
  }
  return "unknown";
}

void recordLedger(const std::string& charfile, const std::wstring& charname, LedgerKind kind, int64_t credits,
                  int64_t xp, const std::string& detail) {
  if (!ledgerEnabled) return;
  LedgerRow row{charfile, dbText(charname), ledgerKindText(kind), credits, xp, detail};
  if (batch) {
    batch->push_back(std::move(row));
  } else {
    addLedgerLines({row});
  }
}

void recordRewardPaid(const std::string& charfile, const std::wstring& charname, LedgerKind rewardKind,
                      LedgerKind bonusKind, int64_t paid, int64_t reward, const std::string& detail) {
  // The reward is filled first and the rest is bonus: 120 paid on a reward of 100 gives 100 and
  // 20, 80 paid gives 80 and no bonus row. Raising a negative reward to 0 keeps the bounds of
  // clamp in order.
  const int64_t toReward = std::clamp<int64_t>(paid, 0, std::max<int64_t>(reward, 0));
  const int64_t toBonus = paid - toReward;
  if (toReward > 0) recordLedger(charfile, charname, rewardKind, toReward, 0, detail);
  if (toBonus > 0) recordLedger(charfile, charname, bonusKind, toBonus, 0, detail);
}

bool grantXp(const std::string& charfile, const std::wstring& charname, int32_t amount,
             const std::string& detail) {
  // The XP comes before its row, so a grant that was not kept leaves no ledger line.
  if (!kept(addXp(charfile, amount, dbText(charname)))) return false;
  recordLedger(charfile, charname, LedgerKind::XpGrant, 0, amount, detail);
  return true;
}
