/*
 * Searches the ledger for patterns that deserve an operator's look and reports each as a flag with
 * names, evidence in words and a few rows. flagsOf first settles which name belongs to which file,
 * then runs five independent checks that append to one list: earnings, mutual kills, idle group
 * members, quick trades and admin changes. The checks group rows by character file, not by name,
 * and share no other state. Rows are expected in order of time, since first and last rows, last
 * names and gaps between trades are taken from their order.
 */
#include "flags.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace report {

namespace {

constexpr std::size_t kMostLines = 6;  // ledger rows shown as the evidence of a flag

// Takes a copy because it sorts. An even count gives the mean of the middle two: 2, 4, 9, 11 give
// 6.5.
double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// The file of a character named `name`: the exact name, else the same name
// in another letter case (the game's names are), else none.
std::string fileOfName(const NameFiles& files, const std::map<std::string, std::string>& lowerFiles,
                       const std::string& name) {
  if (auto it = files.find(name); it != files.end()) return it->second;
  if (auto it = lowerFiles.find(lowered(name)); it != lowerFiles.end()) return it->second;
  return {};
}

// The last name the ledger gives each file.
std::map<std::string, std::string> namesOf(const std::vector<LedgerRow>& rows) {
  std::map<std::string, std::string> names;
  // Later rows overwrite earlier ones, so the last name holds only if the rows are in order of
  // time.
  for (const LedgerRow& row : rows) names[row.charfile] = row.charname;
  return names;
}

// Rows beyond the limit are dropped, so callers must pass the most telling ones first.
void keepLine(Flag& flag, const LedgerRow& row) {
  if (flag.lines.size() < kMostLines) flag.lines.push_back(row);
}

void earningsFlags(const std::vector<LedgerRow>& rows, const FlagRules& rules,
                   const std::map<std::string, std::string>& names, std::vector<Flag>& flags) {
  const EarningRates rates = earningRatesOf(rows, rules);
  // A threshold of 0 means that there were too few earners to compare, so nobody is flagged.
  if (rates.threshold <= 0) return;
  // The hours and credits are gathered again because the rates hold only the quotient, while the
  // evidence names both parts. The rules here must match those in earningRatesOf, or the text
  // would contradict the rate.
  std::map<std::string, std::set<std::string>> hours;
  std::map<std::string, int64_t> credits;
  for (const LedgerRow& row : rows) {
    hours[row.charfile].insert(row.at.substr(0, 13));
    if (row.credits > 0 && sourceOf(row) != Source::admin) credits[row.charfile] += row.credits;
  }
  for (const auto& [file, rate] : rates.perHour) {
    if (rate <= rates.threshold) continue;
    Flag flag;
    flag.what = "earnings per hour";
    flag.names = {names.at(file)};
    flag.evidence = number(static_cast<double>(credits[file])) + " credits in " +
                    std::to_string(hours[file].size()) + " hours played: " + number(rate) +
                    " per hour; the earners' median is " + number(rates.median) + ", MAD " +
                    number(rates.mad) + ", threshold " + number(rates.threshold);
    // The largest payments as the lines.
    std::vector<const LedgerRow*> own;
    for (const LedgerRow& row : rows)
      if (row.charfile == file && row.credits > 0 && sourceOf(row) != Source::admin) own.push_back(&row);
    // Largest first, because keepLine keeps only the first few.
    std::stable_sort(own.begin(), own.end(),
                     [](const LedgerRow* a, const LedgerRow* b) { return a->credits > b->credits; });
    for (const LedgerRow* row : own) keepLine(flag, *row);
    flag.suggests = "earnings without the play they stand for: an exploit, or credits passed on to him";
    flags.push_back(std::move(flag));
  }
}

void killPairFlags(const std::vector<LedgerRow>& rows, const NameFiles& files,
                   const std::map<std::string, std::string>& names, const FlagRules& rules,
                   std::vector<Flag>& flags) {
  std::map<std::string, std::string> lowerFiles;
  // When two names differ only in letter case, emplace keeps the one that comes first in the map's
  // order.
  for (const auto& [name, file] : files) lowerFiles.emplace(lowered(name), file);
  // Kills by (killer, victim): the XP grant and the bounty payout of one
  // kill (the same second) count once.
  std::map<std::pair<std::string, std::string>, std::vector<const LedgerRow*>> kills;
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  for (const LedgerRow& row : rows) {
    const std::string victim = victimOf(row);
    if (victim.empty()) continue;
    const std::string victimFile = fileOfName(files, lowerFiles, victim);
    // Skips victims that no known file matches and kills of oneself; the latter also guarantees
    // that the two files of a pair differ.
    if (victimFile.empty() || victimFile == row.charfile) continue;
    // Only the first row of a killer, victim and time gets through; a second row for the same kill
    // would inflate the count.
    if (!seen.emplace(row.charfile, victimFile, row.at).second) continue;
    kills[{row.charfile, victimFile}].push_back(&row);
  }
  for (const auto& [pair, oneWay] : kills) {
    const auto& [a, b] = pair;
    // Mutual kills are stored under both (a, b) and (b, a); taking only the smaller file first
    // reports the pair once.
    if (a > b) continue;
    auto back = kills.find({b, a});
    // Kills in one direction only are no trade, however many there are.
    if (back == kills.end()) continue;
    const int total = static_cast<int>(oneWay.size() + back->second.size());
    // Both directions count together: 7 kills one way and 3 back make 10.
    if (total < rules.pairKills) continue;
    Flag flag;
    flag.what = "kill pair";
    const std::string nameA = names.count(a) ? names.at(a) : a, nameB = names.count(b) ? names.at(b) : b;
    flag.names = {nameA, nameB};
    std::vector<const LedgerRow*> both = oneWay;
    both.insert(both.end(), back->second.begin(), back->second.end());
    // Merges the two directions into one timeline, so that the first and last rows give the
    // period. The times compare as text, which is also their order in time when they are written
    // from year down to second.
    std::stable_sort(both.begin(), both.end(),
                     [](const LedgerRow* x, const LedgerRow* y) { return x->at < y->at; });
    flag.evidence = nameA + " killed " + nameB + " " + std::to_string(oneWay.size()) + " times, " + nameB +
                    " killed " + nameA + " " + std::to_string(back->second.size()) + " times, from " +
                    both.front()->at + " to " + both.back()->at;
    for (const LedgerRow* row : both) keepLine(flag, *row);
    flag.suggests = "kills traded between friends for the XP and bounties they pay";
    flags.push_back(std::move(flag));
  }
}

void lateMemberFlags(const std::vector<LedgerRow>& rows, const std::map<std::string, std::string>& names,
                     const FlagRules& rules, std::vector<Flag>& flags) {
  // Each character's NPC kills (kill bonus, XP of an NPC kill) by time.
  std::map<std::string, std::vector<int64_t>> killTimes;
  // The payouts: the PvE rewards of one time and one detail are one mission's.
  std::map<std::pair<std::string, std::string>, std::vector<const LedgerRow*>> payouts;
  for (const LedgerRow& row : rows) {
    if (sourceOf(row) == Source::npcKills) killTimes[row.charfile].push_back(secondsOf(row.at));
    if (row.kind == "pve reward") payouts[{row.at, row.detail}].push_back(&row);
  }
  // Both ends count, so a kill in the very second of the payout still counts as taking part.
  const auto killedIn = [&](const std::string& file, int64_t from, int64_t to) {
    auto it = killTimes.find(file);
    if (it == killTimes.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](int64_t t) { return t >= from && t <= to; });
  };
  std::map<std::string, std::vector<const LedgerRow*>> idle;
  for (const auto& [key, members] : payouts) {
    // A reward paid to one character alone has no other member to compare with.
    if (members.size() < 2) continue;
    const int64_t at = secondsOf(key.first);
    std::vector<const LedgerRow*> without;
    bool fought = false;
    for (const LedgerRow* member : members) {
      // The window ends at the payout: with pveWindow at 600, a payout at second 5000 looks for
      // kills from 4400 to 5000.
      if (killedIn(member->charfile, at - rules.pveWindow, at))
        fought = true;
      else
        without.push_back(member);
    }
    // When no member has a kill, the ledger says nothing about who stood idle, so the whole payout
    // is passed over.
    if (!fought) continue;
    // Payouts are visited by time and detail, so each character's list is in order of time and its
    // ends give the period shown below.
    for (const LedgerRow* member : without) idle[member->charfile].push_back(member);
  }
  for (const auto& [file, paid] : idle) {
    // A few payouts without a kill can happen to anyone; only repeated ones are flagged.
    if (static_cast<int>(paid.size()) < rules.pveIdlePayouts) continue;
    Flag flag;
    flag.what = "PvE reward without the fight";
    flag.names = {names.at(file)};
    int64_t credits = 0;
    for (const LedgerRow* row : paid) credits += row->credits;
    flag.evidence = std::to_string(paid.size()) + " PvE rewards (" + number(static_cast<double>(credits)) +
                    " credits) with no NPC kill of his in the " + std::to_string(rules.pveWindow / 60) +
                    " minutes before, while another member of the group had one, from " + paid.front()->at +
                    " to " + paid.back()->at;
    for (const LedgerRow* row : paid) keepLine(flag, *row);
    flag.suggests = "he joins groups shortly before a mission ends to be paid without fighting";
    flags.push_back(std::move(flag));
  }
}

void fastTradeFlags(const std::vector<LedgerRow>& rows, const std::map<std::string, std::string>& names,
                    const FlagRules& rules, std::vector<Flag>& flags) {
  std::map<std::string, const LedgerRow*> last;
  std::map<std::string, std::vector<std::pair<const LedgerRow*, const LedgerRow*>>> fast;
  for (const LedgerRow& row : rows) {
    if (row.kind != "trade reward") continue;
    // A reference into the map: null at a character's first trade, and assigning to it below moves
    // his entry on to the current row.
    const LedgerRow*& before = last[row.charfile];
    if (before && secondsOf(row.at) - secondsOf(before->at) < rules.tradeSeconds)
      fast[row.charfile].push_back({before, &row});
    // Moves on after a quick trade too, so each gap is measured from the trade just before. With a
    // limit of 300, trades at 0, 100 and 180 s give the pairs (0, 100) and (100, 180).
    before = &row;
  }
  for (const auto& [file, pairs] : fast) {
    Flag flag;
    flag.what = "trade faster than the flight";
    flag.names = {names.at(file)};
    // A valid start for the minimum, since each stored pair is shorter than this limit.
    int64_t shortest = rules.tradeSeconds;
    for (const auto& [a, b] : pairs) shortest = std::min(shortest, secondsOf(b->at) - secondsOf(a->at));
    flag.evidence = std::to_string(pairs.size()) + " trade missions completed less than " +
                    std::to_string(rules.tradeSeconds) + " s after his one before (the shortest " +
                    std::to_string(shortest) + " s), from " + pairs.front().second->at + " to " +
                    pairs.back().second->at;
    for (const auto& [a, b] : pairs) {
      // In a run of quick trades the second row of one pair is the first of the next; this test
      // keeps it from being listed twice.
      if (flag.lines.empty() || flag.lines.back().at != a->at || flag.lines.back().detail != a->detail)
        keepLine(flag, *a);
      keepLine(flag, *b);
    }
    flag.suggests =
        "missions completed without flying the route: the cargo bought or brought in at the destination";
    flags.push_back(std::move(flag));
  }
}

void adminFlags(const std::vector<LedgerRow>& rows, const std::map<std::string, std::string>& names,
                const FlagRules& rules, std::vector<Flag>& flags) {
  // A limit of 0 or less turns this check off.
  if (rules.adminAbove <= 0) return;
  std::map<std::string, std::vector<const LedgerRow*>> large;
  // The absolute value makes large removals count like large gifts; a change of exactly the limit
  // does not.
  for (const LedgerRow& row : rows)
    if (row.kind == "admin xp" && std::llabs(row.xp) > rules.adminAbove) large[row.charfile].push_back(&row);
  for (const auto& [file, changes] : large) {
    Flag flag;
    flag.what = "large admin change";
    flag.names = {names.at(file)};
    int64_t sum = 0;
    // Keeps the signs, so a gift of 5000 and a removal of 5000 show as 0 together while still
    // counting as two changes.
    for (const LedgerRow* row : changes) sum += row->xp;
    flag.evidence = std::to_string(changes.size()) + " admin XP changes above " +
                    std::to_string(rules.adminAbove) + " (together " + (sum > 0 ? "+" : "") +
                    std::to_string(sum) + " XP), from " + changes.front()->at + " to " + changes.back()->at;
    for (const LedgerRow* row : changes) keepLine(flag, *row);
    flag.suggests = "an admin's gift or a mistake: see who typed it in the detail";
    flags.push_back(std::move(flag));
  }
}

}  // namespace

// Rates each character by credits earned per clock hour in which he has at least one row, then
// derives from all rates the limit above which one stands out. Admin credits are left out of the
// earnings, but their rows still mark an hour as played. Characters who earned nothing get no rate
// and do not pull the median down.
EarningRates earningRatesOf(const std::vector<LedgerRow>& rows, const FlagRules& rules) {
  std::map<std::string, std::set<std::string>> hours;
  std::map<std::string, int64_t> credits;
  for (const LedgerRow& row : rows) {
    hours[row.charfile].insert(row.at.substr(0, 13));
    if (row.credits > 0 && sourceOf(row) != Source::admin) credits[row.charfile] += row.credits;
  }
  EarningRates rates;
  std::vector<double> values;
  for (const auto& [file, paid] : credits) {
    // The divisor is at least 1, because the row that gave the credits also entered its hour. For
    // example, 30000 credits with rows in 3 different hours give 10000.
    const double rate = static_cast<double>(paid) / static_cast<double>(hours[file].size());
    rates.perHour[file] = rate;
    values.push_back(rate);
  }
  // The rates are returned all the same, but the threshold keeps its default, which earningsFlags
  // tests.
  if (values.size() < rules.leastPeers) return rates;
  rates.median = medianOf(values);
  std::vector<double> deviations;
  for (double v : values) deviations.push_back(std::fabs(v - rates.median));
  rates.mad = medianOf(deviations);
  // The factor 1.4826 scales the MAD to a standard deviation for normally distributed values.
  // Rates of 10, 12, 14, 16 and 100 have median 14 and MAD 2; with madFactor 5 and leastOverMedian
  // 3 the terms are about 28.8 and 42, so the threshold is 42. The second term matters when the
  // rates lie so close together that the MAD is near 0 and small differences would stand out.
  rates.threshold =
      std::max(rates.median + rules.madFactor * 1.4826 * rates.mad, rules.leastOverMedian * rates.median);
  return rates;
}

std::vector<Flag> flagsOf(const std::vector<LedgerRow>& rows, const NameFiles& files,
                          const FlagRules& rules) {
  const std::map<std::string, std::string> names = namesOf(rows);
  NameFiles known = files;
  // Adds the ledger's names to those given without replacing any, so the caller's file wins for a
  // name that both know.
  for (const auto& [file, name] : names) known.emplace(name, file);
  std::vector<Flag> flags;
  earningsFlags(rows, rules, names, flags);
  killPairFlags(rows, known, names, rules, flags);
  lateMemberFlags(rows, names, rules, flags);
  fastTradeFlags(rows, names, rules, flags);
  adminFlags(rows, names, rules, flags);
  return flags;
}

}  // namespace report
