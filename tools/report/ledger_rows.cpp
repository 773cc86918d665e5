/*
 * Interprets the text of ledger rows: which source a row belongs to, whom a paid kill names, and
 * what its time is as a count of seconds. secondsOf and timeText convert in opposite directions
 * with integer calendar arithmetic. periodOf leans on secondsOf to recognise dates before it tries
 * a count with a unit. The functions share no state, so they can be called in any order.
 */
#include "ledger_rows.h"

#include <cstdio>
#include <cstdlib>

namespace report {

namespace {

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Days from 1970-01-01 to the civil date (the proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts the year from March, so the leap day comes last and one formula gives the month starts.
  // 1970-01-01 becomes year 1969, month 10: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
  // 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

const char* sourceName(Source source) {
  switch (source) {
    case Source::trade:
      return "trade missions";
    case Source::pve:
      return "PvE missions";
    case Source::npcKills:
      return "NPC kills";
    case Source::playerKills:
      return "player kills";
    case Source::bounties:
      return "bounties";
    case Source::admin:
      return "admin changes";
    case Source::skills:
      return "skills";
    case Source::taxes:
      return "taxes";
    case Source::bountyOrders:
      return "bounty orders";
  }
  return "";
}

// The kind is tried before the detail. A row that matches nothing ends as npcKills, so a new kind
// needs its own line here or it is counted there.
Source sourceOf(const LedgerRow& row) {
  const std::string& kind = row.kind;
  if (startsWith(kind, "trade ")) return Source::trade;
  if (startsWith(kind, "pve ")) return Source::pve;
  if (kind == "kill bonus") return Source::npcKills;
  if (kind == "bounty payout") return Source::bounties;
  if (kind == "bounty order" || kind == "bounty refund") return Source::bountyOrders;
  if (kind == "area tax") return Source::taxes;
  if (kind == "skill purchase") return Source::skills;
  if (startsWith(kind, "admin ")) return Source::admin;
  // XP grants, by what they were granted for.
  if (startsWith(row.detail, "trade mission")) return Source::trade;
  if (startsWith(row.detail, "pve mission")) return Source::pve;
  if (startsWith(row.detail, "kill of ")) return Source::playerKills;
  return Source::npcKills;
}

int64_t secondsOf(std::string_view at) {
  int y = 0;
  unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string text(at);
  // The seventh conversion catches trailing text: 6 means that the seconds end the string, 7 that
  // something follows them.
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u %2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return -1;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return -1;
  return daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

std::string timeText(int64_t seconds) {
  // Rounds down for negative counts too: -1 gives day -1 and rest 86399, which is 1969-12-31
  // 23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t rest = seconds - days * 86400;
  // Civil date from the day count (the inverse of daysFromCivil).
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return text;
}

std::string victimOf(const LedgerRow& row) {
  // 8 and 10 are the lengths of the two prefixes and must change with them: "kill of Bob" gives
  // Bob.
  if (row.kind == "xp grant" && startsWith(row.detail, "kill of ")) return row.detail.substr(8);
  if (row.kind == "bounty payout" && startsWith(row.detail, "bounty on ")) return row.detail.substr(10);
  return {};
}

std::optional<Period> periodOf(const std::string& since) {
  Period period;
  if (secondsOf(since) >= 0) {
    period.from = since;
    return period;
  }
  // sscanf also accepts one-digit fields, so the length turns away a date such as 2024-3-5.
  if (secondsOf(since + " 00:00:00") >= 0 && since.size() == 10) {
    period.from = since + " 00:00:00";
    return period;
  }
  // The first non-digit must be the last character, with at least one digit before it.
  if (since.size() < 2 || since.find_first_not_of("0123456789") != since.size() - 1) return std::nullopt;
  const long long count = std::atoll(since.substr(0, since.size() - 1).c_str());
  const char unit = since.back();
  if (count <= 0 || count > 100000 || (unit != 'h' && unit != 'd')) return std::nullopt;
  // The cap on count keeps this far inside int64_t: 100000d is 8640000000 seconds, while 7d is
  // 604800.
  period.seconds = count * (unit == 'h' ? 3600 : 86400);
  return period;
}

}  // namespace report
