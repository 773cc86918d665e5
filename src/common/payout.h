// Credits the plugin pays to players. The game keeps a character's cash in 32
// bits: a payment is cut at the cash limit instead of wrapping the cash.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/host.h"

// The most cash a character can hold.
inline constexpr int64_t kCashLimit = std::numeric_limits<int32_t>::max();

// What became of one payment.
struct Payout {
  int64_t paid = 0;       // added to the character's cash
  int64_t overLimit = 0;  // kept back because the cash would have passed kCashLimit
};

// Adds up to `amount` credits to the cash of the character the host knows by
// `reference` (common/player.h), never carrying it past kCashLimit; nothing
// for an amount of 0 or less, or when the host cannot tell or change the cash.
[[nodiscard]] Payout addCashUpToLimit(const std::wstring& reference, int64_t amount);

// Tells the player the part of a payout that the cash limit kept back, if any:
// "Credit limit reached: N Credits could not be paid."
void tellOverLimit(uint clientID, const Payout& payout);

// Pays the client's character and tells him what the cash limit kept back;
// the credits paid.
int64_t payCredits(uint clientID, int64_t amount);

// Pays the character with the save-file name `charfile`, called `name`
// (characterReference), and tells him, when he is in game, what the cash
// limit kept back; the credits paid.
int64_t payCharacter(const std::string& charfile, const std::wstring& name, int64_t amount);
