/*
 * Answers the launcher's two bounty requests and undoes orders that could not be stored. An order
 * passes its checks on requester, amount, cash and target before any credits move; then the cash
 * is taken, the bounty stored, and the credits returned if the store did not keep it. A write
 * refused later, from the queue, ends in refundRefusedBountyOrder instead, which pays the
 * character named in the record rather than a connected client.
 */
#include "channel/bounty_hunt.h"

#include <cctype>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "channel/client_channel.h"
#include "channel/client_requests.h"
#include "channel/layout.h"
#include "common/ledger.h"
#include "common/payout.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/db_text.h"
#include "db/store_memory.h"
#include "db/store_writes.h"
#include "util/console.h"

namespace {

constexpr std::string_view kNewTarget = "NEWTARGET";
constexpr std::string_view kSetBounty = "SETBOUNTY:";

enum class AmountError { kNone, kNoNumber, kOutOfRange };

// A signed 32-bit decimal as the standard conversion reads it: leading white
// space, an optional sign, then digits up to the first other character.
std::optional<int32_t> readAmount(std::string_view text, AmountError& error) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // One sign at most is consumed, so "--5" stops at the second sign and counts as having no
  // digits.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digits = i;
  int64_t value = 0;
  bool tooLarge = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (!tooLarge) value = value * 10 + (text[i] - '0');
    // The bound is 2147483648, one above the int32 maximum, because "-2147483648" is still valid;
    // the positive case is sorted out after the sign is applied. Past the bound the digits are
    // only skipped, so value cannot overflow: for "99999999999" it stops growing at 9999999999.
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) tooLarge = true;
  }
  if (i == digits) {
    error = AmountError::kNoNumber;
    return std::nullopt;
  }
  if (negative) value = -value;
  if (tooLarge || value > std::numeric_limits<int32_t>::max() ||
      value < std::numeric_limits<int32_t>::min()) {
    error = AmountError::kOutOfRange;
    return std::nullopt;
  }
  error = AmountError::kNone;
  return static_cast<int32_t>(value);
}

void answerNewTarget(uint clientID) {
  const uint target = targetedPlayer(clientID);
  if (target == 0) return;
  // A store that cannot tell is reported to the launcher as no bounty.
  const bool carries = hasBounty(activeCharacterFile(target)).value_or(false);
  sendPayload(clientID, kPayloadBounty, carries ? "TARGETHASBOUNTY" : "TARGETHASNOBOUNTY");
}

void orderBounty(uint clientID, std::string_view amountText) {
  const std::wstring requester = activeCharacterName(clientID);
  if (requester.empty()) return;
  AmountError error;
  const std::optional<int32_t> amount = readAmount(amountText, error);
  if (!amount) {
    std::cerr << (error == AmountError::kNoNumber ? "Invalid bounty amount format"
                                                  : "Bounty amount out of range")
              << std::endl;
    return;
  }
  int cash = 0;
  // Unreadable cash counts as 0, so the next check turns down every amount.
  if (HkGetCash(clientReference(clientID), cash) != HKE_OK) cash = 0;
  // A negative amount would make the charge below a gift, so only positive ones pass; that also
  // keeps the negation within int range.
  if (*amount <= 0 || *amount > cash) return;
  const uint target = targetedPlayer(clientID);
  if (target == 0) return;
  const std::wstring targetName = activeCharacterName(target);
  const std::string targetFile = activeCharacterFile(target);
  const std::string requesterFile = activeCharacterFile(clientID);
  if (HkAddCash(clientReference(clientID), -*amount) != HKE_OK) return;
  const LedgerBatch ledgerLines;
  const std::string detail = "on " + dbText(targetName);
  recordLedger(requesterFile, requester, LedgerKind::BountyOrder, -int64_t{*amount}, 0, detail);
  // The credits are taken first; a bounty the store could not keep gives them back.
  if (kept(addBounty(targetFile, dbText(targetName), *amount, requesterFile, dbText(requester)))) return;
  // The ledger gets the sum payCredits reports, not the sum ordered, and no refund line when that
  // is zero.
  const int64_t refunded = payCredits(clientID, *amount);
  if (refunded > 0)
    recordLedger(requesterFile, requester, LedgerKind::BountyRefund, refunded, 0, detail + " not stored");
}

}  // namespace

void handleBountyRequest(uint clientID, std::string_view text) {
  if (text == kNewTarget) {
    answerNewTarget(clientID);
  } else if (text.substr(0, kSetBounty.size()) == kSetBounty) {
    orderBounty(clientID, text.substr(kSetBounty.size()));
  }
}

void refundRefusedBountyOrder(const WriteRecord& record) {
  consoleError(refusedWriteLine(record));
  const WriteAbout& order = record.about;
  // Records without a payer or without credits have nothing to return; they are still reported on
  // the console above.
  if (order.payerName.empty() || order.credits <= 0) return;
  const std::wstring payer = wideFromDb(order.payerName);
  const int64_t refunded = payCharacter(order.payerCharfile, payer, order.credits);
  if (refunded > 0)
    recordLedger(order.payerCharfile, payer, LedgerKind::BountyRefund, refunded, 0,
                 "on " + order.charname + " not stored");
}
