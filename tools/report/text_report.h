// The report as text for the terminal: the tables of the sources, the top
// earners, the money supply and the flags.
#pragma once

#include <string>
#include <vector>

#include "economy.h"
#include "flags.h"

namespace report {

// How many top earners the report lists.
inline constexpr std::size_t kTopEarners = 10;

// The whole text, one line per "\n".
std::string textReport(const Economy& economy, const std::vector<Flag>& flags);

// A ledger row as `vexa ledger` shows it, with the character's name first.
std::string ledgerLine(const LedgerRow& row);

// The sources that pay and those that take, in the report's order.
inline constexpr Source kPaying[] = {Source::trade,       Source::pve,      Source::npcKills,
                                     Source::playerKills, Source::bounties, Source::admin};
inline constexpr Source kTaking[] = {Source::skills, Source::taxes, Source::bountyOrders, Source::admin};

}  // namespace report
