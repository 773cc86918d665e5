// The rows of the table vexa_ledger as the report reads them, and the source
// of the economy that each row belongs to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// One ledger row: when (the server's local time, "YYYY-MM-DD HH:MM:SS"),
// whose, what kind, the signed credits and XP, and the detail.
struct LedgerRow {
  std::string at;
  std::string charfile, charname, kind;
  int64_t credits = 0, xp = 0;
  std::string detail;
};

// Where the plugin's payments come from and where its takings go.
enum class Source {
  trade,        // trade rewards and bonuses, and their XP
  pve,          // PvE mission rewards and bonuses, and their XP
  npcKills,     // the kill bonus and the XP of NPC kills
  playerKills,  // the XP of player kills
  bounties,     // bounty payouts
  admin,        // vexa xp and vexa skill
  skills,       // skill purchases (taken)
  taxes,        // area taxes of buoy orders (taken)
  bountyOrders  // bounty orders, less their refunds (taken)
};
inline constexpr int kSourceCount = 9;

// The source's name as the report prints it ("trade missions").
const char* sourceName(Source source);

// The source of a row, by its kind and, for XP grants, its detail.
Source sourceOf(const LedgerRow& row);

// The seconds of a row's time on a plain count from 1970 (no time zone: the
// ledger's own clock); -1 when the text is no "YYYY-MM-DD HH:MM:SS".
int64_t secondsOf(std::string_view at);

// The same count written back as "YYYY-MM-DD HH:MM:SS".
std::string timeText(int64_t seconds);

// The victim that a row names when it pays for a player kill: the NAME of
// "kill of NAME" (an XP grant) or of "bounty on NAME" (a bounty payout);
// empty for every other row.
std::string victimOf(const LedgerRow& row);

// The period of the report: the whole ledger, the last `seconds` up to the
// ledger's newest row, or everything from a time on.
struct Period {
  int64_t seconds = 0;  // > 0: the last seconds
  std::string from;     // not empty: "YYYY-MM-DD HH:MM:SS" on
};

// The period that --since names: "24h" (hours), "7d" (days), "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS"; nullopt for any other text.
std::optional<Period> periodOf(const std::string& since);

}  // namespace report
