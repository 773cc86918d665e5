/*
 * Adds credits to a character's cash through the host and cuts each payment at kCashLimit. The two
 * pay functions pick the reference the host should look up, pass it to addCashUpToLimit, hand the
 * resulting Payout to tellOverLimit and return its paid part.
 */
#include "common/payout.h"

#include <algorithm>
#include <optional>

#include "common/player.h"
#include "util/text_format.h"

Payout addCashUpToLimit(const std::wstring& reference, int64_t amount) {
  Payout payout;
  if (amount <= 0) return payout;
  int cash = 0;
  if (HkGetCash(reference, cash) != HKE_OK) return payout;
  // The subtraction is done in 64 bits, so a negative cash cannot overflow it. With cash
  // 2147483000 and amount 1000, room is 647, payable 647 and overLimit 353.
  const int64_t room = std::max<int64_t>(0, kCashLimit - cash);
  const int64_t payable = std::min(amount, room);
  payout.overLimit = amount - payable;
  // One cash change carries at most kCashLimit; only a negative cash leaves
  // room for more.
  while (payout.paid < payable) {
    const int64_t step = std::min(payable - payout.paid, kCashLimit);
    // Steps already added stay counted when a later one fails, so paid plus overLimit can be less
    // than amount.
    if (HkAddCash(reference, static_cast<int>(step)) != HKE_OK) break;
    payout.paid += step;
  }
  return payout;
}

void tellOverLimit(uint clientID, const Payout& payout) {
  if (payout.overLimit <= 0) return;
  PrintUserCmdText(clientID,
                   formatText(L"Credit limit reached: {} Credits could not be paid.", payout.overLimit));
}

int64_t payCredits(uint clientID, int64_t amount) {
  const Payout payout = addCashUpToLimit(clientReference(clientID), amount);
  tellOverLimit(clientID, payout);
  return payout.paid;
}

int64_t payCharacter(const std::string& charfile, const std::wstring& name, int64_t amount) {
  const uint clientID = clientOfCharacterFile(charfile);
  const std::optional<std::wstring> reference = clientID ? clientReference(clientID) : nameReference(name);
  const Payout payout = reference ? addCashUpToLimit(*reference, amount) : Payout{};
  tellOverLimit(clientID, payout);
  return payout.paid;
}
