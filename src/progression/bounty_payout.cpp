#include "progression/bounty_payout.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/ledger.h"
#include "common/payout.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/db_text.h"
#include "db/server_identity.h"
#include "db/store_memory.h"
#include "platform/host.h"
#include "util/text_format.h"

namespace {

// The claims this process paid. A read of the claims queued before a claim's
// removal may still show it; it is never paid twice. Claim numbers are never
// reused, so the set outlives reloads.
std::set<int64_t>& paidClaims() {
  static std::set<int64_t> paid;
  return paid;
}

// Pays one claim: the hunter's cash holds at most kCashLimit, and what it
// cannot take stays on the carrier as bounty. The claim is removed first: a
// claim whose removal the database refuses is not paid now, and stays for
// the next read.
void payClaim(const BountyClaim& claim) {
  if (!paidClaims().insert(claim.id).second) return;
  if (!kept(removeBountyClaim(claim))) {
    paidClaims().erase(claim.id);
    return;
  }
  const LedgerBatch ledgerLines;
  const std::wstring hunterName = wideFromDb(claim.hunterName);
  // The hunter may play on another server, or not at all now.
  const std::optional<std::wstring> hunter = characterReference(claim.hunterCharfile, hunterName);
  const Payout payout = hunter ? addCashUpToLimit(*hunter, claim.credits) : Payout{};
  if (payout.paid > 0)
    recordLedger(claim.hunterCharfile, hunterName, LedgerKind::BountyPayout, payout.paid, 0,
                 "bounty on " + claim.charname);
  if (const uint hunterID = clientOfCharacterFile(claim.hunterCharfile)) {
    PrintUserCmdText(hunterID, formatText(L"Payed {}Credits", ToMoneyStr(static_cast<int32_t>(payout.paid))));
    tellOverLimit(hunterID, payout);
  }
  if (claim.credits > payout.paid) addBounty(claim.charfile, claim.charname, claim.credits - payout.paid);
}

void payClaims(const std::vector<BountyClaim>& claims) {
  for (const BountyClaim& claim : claims) payClaim(claim);
}

}  // namespace

void claimBountyFor(const std::string& killerFile, const std::wstring& killerName,
                    const std::string& victimFile, const std::wstring& victimName) {
  const std::string server = serverIdentity();
  if (!kept(claimBounty(victimFile, dbText(victimName), killerFile, dbText(killerName), server))) return;
  readBountyClaimsThen(server, payClaims);
}

void payOpenBountyClaims() {
  readBountyClaimsThen(serverIdentity(), payClaims);
}
