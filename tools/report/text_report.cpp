/*
 * Renders the economy and the flags as plain text. textReport assembles the sections in order: the
 * hourly tables, the earners, the days and the flags. Tables are first gathered as rows of strings
 * and then passed to table, which needs them complete to find the column widths. ledgerLine is
 * shared with the HTML page, so a change to its wording shows in both.
 */
#include "text_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace report {

namespace {

// Only a positive value needs a sign added, as to_string writes the minus itself: 5 gives +5, 0
// gives 0.
std::string signedText(int64_t value) {
  return (value > 0 ? "+" : "") + std::to_string(value);
}

// A table with a header row; every column right-aligned but the first.
std::string table(const std::vector<std::vector<std::string>>& rows) {
  // The first pass finds the widest cell of each column, adding a column whenever a row is longer
  // than those before it. The second pass depends on it: widths[i] - row[i].size() is unsigned and
  // would wrap if a cell were wider than its column.
  std::vector<std::size_t> widths;
  for (const auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (widths.size() <= i) widths.push_back(0);
      widths[i] = std::max(widths[i], row[i].size());
    }
  std::string out;
  for (const auto& row : rows) {
    std::string line = "  ";
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string pad(widths[i] - row[i].size(), ' ');
      line += i == 0 ? row[i] + pad : "  " + pad + row[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// The table of one amount (credits or XP) per hour, paid by source and taken.
std::string hourTable(const Economy& economy, int64_t Amounts::*amount) {
  // The member pointer lets one function serve both tables: &Amounts::credits or &Amounts::xp
  // picks the field that the cells show.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{"hour"};
  for (Source s : kPaying) header.push_back(sourceName(s));
  for (Source s : kTaking) header.push_back(std::string("taken: ") + sourceName(s));
  rows.push_back(header);
  for (const auto& [hour, amounts] : economy.byHour) {
    std::vector<std::string> row{hour + ":00"};
    for (Source s : kPaying) row.push_back(std::to_string(amounts.paid[static_cast<int>(s)].*amount));
    for (Source s : kTaking) row.push_back(std::to_string(amounts.taken[static_cast<int>(s)].*amount));
    rows.push_back(row);
  }
  // The last row is read from economy.all and not added up here, so it matches the hours above
  // only as far as the Economy was filled consistently.
  std::vector<std::string> total{"all"};
  for (Source s : kPaying) total.push_back(std::to_string(economy.all.paid[static_cast<int>(s)].*amount));
  for (Source s : kTaking) total.push_back(std::to_string(economy.all.taken[static_cast<int>(s)].*amount));
  rows.push_back(total);
  return table(rows);
}

std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

}  // namespace

std::string ledgerLine(const LedgerRow& row) {
  return row.at + " " + row.charname + " " + row.kind + ": " + signedText(row.credits) + " credits, " +
         signedText(row.xp) + " XP (" + row.detail + ")";
}

std::string textReport(const Economy& economy, const std::vector<Flag>& flags) {
  std::ostringstream out;
  if (economy.rows == 0) {
    out << "vexa-report: the ledger has no rows in the period\n";
  } else {
    out << "vexa-report: " << economy.rows << " ledger rows from " << economy.first << " to " << economy.last
        << ", " << economy.earners.size() << " characters paid\n";
  }
  // These sections are printed even when there are no rows; the hourly tables then still have
  // their header and the row "all".
  out << "\nCredits paid per hour, by source, and taken:\n" << hourTable(economy, &Amounts::credits);
  out << "\nXP paid per hour, by source, and taken:\n" << hourTable(economy, &Amounts::xp);

  const int64_t paid = totalCredits(economy.all.paid);
  out << "\nTop earners (of " << paid << " credits paid):\n";
  std::vector<std::vector<std::string>> rows{{"character", "credits", "share", "XP", "sources"}};
  for (std::size_t i = 0; i < std::min(kTopEarners, economy.earners.size()); ++i) {
    const Earner& e = economy.earners[i];
    std::string sources;
    for (Source s : kPaying) {
      const int64_t c = e.credits[static_cast<int>(s)];
      // Skipped sources leave the text empty when nothing was paid in credits, and the cell then
      // shows a dash.
      if (c == 0) continue;
      // This share is of the character's own credits, not of all credits paid: 250 of 1000 gives
      // 25.0%. The test for a positive sum avoids a division by zero.
      sources +=
          (sources.empty() ? "" : ", ") + std::string(sourceName(s)) + " " +
          percent(e.paid.credits > 0 ? static_cast<double>(c) / static_cast<double>(e.paid.credits) : 0);
    }
    rows.push_back({e.charname, std::to_string(e.paid.credits), percent(e.share), std::to_string(e.paid.xp),
                    sources.empty() ? "-" : sources});
  }
  out << table(rows);

  out << "\nMoney supply per day (credits paid minus taken):\n";
  std::vector<std::vector<std::string>> days{
      {"day", "paid", "taken", "net", "in the game since the first day"}};
  // The net carries a plus sign when positive, while the running total is printed plain.
  for (const DayMoney& d : economy.days)
    days.push_back(
        {d.day, std::to_string(d.paid), std::to_string(d.taken), signedText(d.net), std::to_string(d.total)});
  out << table(days);

  out << "\nFlags: " << flags.size() << "\n";
  for (const Flag& flag : flags) {
    std::string names;
    for (const std::string& name : flag.names) names += (names.empty() ? "" : " and ") + name;
    out << "FLAG " << flag.what << ": " << names << "\n  evidence: " << flag.evidence
        << "\n  suggests: " << flag.suggests << "\n";
    for (const LedgerRow& row : flag.lines) out << "    " << ledgerLine(row) << "\n";
  }
  return out.str();
}

}  // namespace report
