// The flags of the report: characters whose ledger looks like a cheat, each
// with the evidence and what it suggests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ledger_rows.h"

namespace report {

// The measures' thresholds (README, "Reading the economy report").
struct FlagRules {
  // Credits per hour played above median + madFactor * 1.4826 * MAD of the
  // peers, and at least leastOverMedian times the median.
  double madFactor = 5;
  double leastOverMedian = 3;
  std::size_t leastPeers = 5;  // fewer earners than this: the rate is not judged
  int pairKills = 4;           // paid kills between two characters, with both ways among them
  int64_t pveWindow = 600;     // seconds before a PvE payout in which a member's own NPC kills count
  int pveIdlePayouts = 2;      // payouts without one of them that flag a member
  int64_t tradeSeconds = 60;   // a trade reward this soon after the character's last one
  int64_t adminAbove = 0;      // admin XP changes larger than this (0: not judged)
};

// One flag.
struct Flag {
  std::string what;                // "earnings per hour", "kill pair", ...
  std::vector<std::string> names;  // the characters
  std::string evidence;            // counts and times
  std::vector<LedgerRow> lines;    // the ledger rows that show it (a few)
  std::string suggests;            // what it suggests
};

// The characters' files by name: from mp_chars and the ledger's own names.
using NameFiles = std::map<std::string, std::string>;

// The flags of `rows` (in the order of time), the earnings first, then the
// kill pairs, the PvE members, the trades and the admin changes, each by name.
std::vector<Flag> flagsOf(const std::vector<LedgerRow>& rows, const NameFiles& files, const FlagRules& rules);

// The characters' credits per hour played and the threshold that the rules
// give for them (0 when fewer than leastPeers earned): what the earnings
// flag judges.
struct EarningRates {
  std::map<std::string, double> perHour;  // by charfile
  double median = 0, mad = 0, threshold = 0;
};
EarningRates earningRatesOf(const std::vector<LedgerRow>& rows, const FlagRules& rules);

}  // namespace report
