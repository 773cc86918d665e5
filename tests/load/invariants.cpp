/*
 * Turns the state of a load run into a list of verdicts, each with the figures behind it. Some
 * checks read only what the run's books and tallies gathered while it played; others query the
 * database and compare the result with those books, and a few look at the live registries or the
 * simulated world. The two functions at the end assemble the lists, and both call bountyRows
 * before bountyMoney, because the first fills the stored total that the second needs. A check that
 * fails only returns a false verdict, so those after it still run.
 */
#include "invariants.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "channel/client_channel.h"
#include "common/guards.h"
#include "game/world.h"
#include "kill_book.h"
#include "ledger_sums.h"
#include "navigation/waypoints.h"

namespace {

// Reads the first row of a one-figure query. A result without rows gives -1, which a COUNT cannot
// yield, so a comparison with 0 or with a count from the books then fails instead of passing by
// accident.
int64_t number(const std::vector<std::string>& rows) {
  return rows.empty() ? -1 : std::strtoll(rows.front().c_str(), nullptr, 10);
}

Invariant noEscapedErrors(const LoadRun& run) {
  const LoadTally& t = run.tally();
  return {"no crash, no error escaped a callback", t.unexpectedErrors == 0,
          std::to_string(t.unexpectedErrors) + " caught at the boundary" +
              (t.unexpectedErrors ? ", the last: " + t.lastUnexpectedError : "")};
}

Invariant noRefusedCalls(const LoadRun& run) {
  const std::size_t refused = run.tally().refusedCalls;
  return {"no call of the plugin refused by the server", refused == 0, std::to_string(refused) + " refused"};
}

Invariant noNegativeXp(const sim::DbSettings& db) {
  // The verdict rests on this count alone. The row count and the highest XP only show in the
  // detail whether the table held anything to judge.
  const int64_t negative = number(sim::runSql(db, "SELECT COUNT(*) FROM mp_kills WHERE xp < 0"));
  const int64_t rows = number(sim::runSql(db, "SELECT COUNT(*) FROM mp_kills"));
  // MAX over an empty table is NULL; COALESCE makes it 0.
  const int64_t top = number(sim::runSql(db, "SELECT COALESCE(MAX(xp), 0) FROM mp_kills"));
  return {"no negative XP", negative == 0,
          std::to_string(negative) + " of " + std::to_string(rows) + " rows below 0, highest " +
              std::to_string(top)};
}

// Puts "; " before each problem, so the result can be appended straight to a detail text, and an
// empty list adds nothing.
std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += "; " + p;
  return text;
}

// Every row against the driver's book: orders kept on the carrier minus what its destruction paid.
Invariant bountyRows(const LoadRun& run, const sim::DbSettings& db, int64_t& stored) {
  std::map<std::string, int64_t> rows;
  // Output for bountyMoney: the sum of the credits in the rows read below. It is reset here, so
  // the caller's earlier value does not matter.
  stored = 0;
  for (const std::string& line : sim::runSql(db, "SELECT charfile, credits FROM bountyhunt")) {
    // runSql separates columns with " | ". For "a.fl | 500" the bar is at 4, the file is the text
    // before it and the number starts at 4 + 3 = 7.
    const std::size_t bar = line.find(" | ");
    if (bar == std::string::npos) continue;
    const int64_t credits = std::strtoll(line.c_str() + bar + 3, nullptr, 10);
    // Adds rather than assigns, so several rows for one character file are compared as their sum.
    rows[line.substr(0, bar)] += credits;
    stored += credits;
  }
  // A row the book does not know differs, whatever it holds.
  std::map<std::string, std::pair<std::optional<int64_t>, int64_t>> both;  // book, store
  // Counts only balances other than 0 for the detail. A settled balance of 0 still goes into the
  // comparison below.
  std::size_t open = 0;
  for (const auto& [file, amount] : run.ledger().open()) {
    if (amount != 0) ++open;
    both[file].first = amount;
  }
  // Fills only the store side. The book side stays empty for a file that the ledger has not named,
  // and the store side stays 0 for a file without a row.
  for (const auto& [file, credits] : rows) both[file].second = credits;
  std::size_t differ = 0;
  std::vector<std::string> wrong;
  for (const auto& [file, pair] : both) {
    // An empty optional equals no number. So a book balance of 0 agrees with a missing row, a book
    // balance of 500 without a row differs from 0, and a row of 0 unknown to the book differs as
    // well.
    if (pair.first == pair.second) continue;
    ++differ;
    // Only the first ten differences are spelled out, to keep the detail short; differ goes on
    // counting, and the verdict uses it.
    if (wrong.size() < 10)
      wrong.push_back(file + ": book " + (pair.first ? std::to_string(*pair.first) : "none") + ", store " +
                      std::to_string(pair.second));
  }
  return {"every bounty row equals the orders on that character minus the payouts", differ == 0,
          std::to_string(rows.size()) + " rows, " + std::to_string(open) + " open in the book, " +
              std::to_string(differ) + " differ" + joined(wrong)};
}

// Needs the total that bountyRows left in stored; called before it, the sum would be checked
// against the caller's initial 0.
Invariant bountyMoney(const LoadRun& run, int64_t stored) {
  const BountyLedger& l = run.ledger();
  // For example, 1000 taken is accounted for by 600 still stored, 300 paid out and 100 refunded.
  // Money taken without a target fails the check even when the sum comes out right.
  const bool holds = l.taken() == stored + l.paidOut() + l.refunded() && l.strayTaken() == 0;
  return {"credits taken for bounties = bounties stored + paid out + refunds", holds,
          "taken " + std::to_string(l.taken()) + ", stored " + std::to_string(stored) + ", paid out " +
              std::to_string(l.paidOut()) + ", refunded " + std::to_string(l.refunded()) +
              (l.strayTaken() ? ", taken without a target " + std::to_string(l.strayTaken()) : "")};
}

// The verdict needs only an empty violation list. checkLauncherAnswer stops adding texts at 20,
// which cannot hide a failure, since the first one already makes the list non-empty.
Invariant launcherAnswers(const LoadRun& run) {
  const LauncherTally& t = run.launcher();
  std::string detail = std::to_string(t.requests) + " messages, " + std::to_string(t.acknowledged) +
                       " acknowledged, " + std::to_string(t.answered) + " fixed replies checked";
  for (const std::string& v : t.violations) detail += "; " + v;
  return {"every launcher message acknowledged as the protocol says", t.violations.empty(), detail};
}

// Joins two points in time: the stale NPC entries were counted during the run, while the waypoints
// and pending messages are read from the plugin's global registries as they stand now. It must
// therefore be called while those registries and the simulated server still exist.
Invariant registries(const LoadRun& run) {
  std::size_t strayWaypoints = 0;
  // An entry is stray when its client id no longer belongs to a connected client. An entry of a
  // client still online is allowed.
  for (const WaypointEntry& e : waypointEntries)
    if (!sim::connectedClient(e.clientId)) ++strayWaypoints;
  const LoadTally& t = run.tally();
  const bool holds = t.staleEntries == 0 && strayWaypoints == 0 && pendingMessages.empty();
  return {"after a prune the registries hold no entry for a ship that is gone", holds,
          std::to_string(t.registryChecks) + " checks, " + std::to_string(t.staleEntries) +
              " stale NPC entries, " + std::to_string(strayWaypoints) + " waypoints of absent clients, " +
              std::to_string(pendingMessages.size()) + " messages still pending"};
}

// The run counts such ships as they spawn; nothing is looked up again here.
Invariant spawnsLookedUp(const LoadRun& run) {
  const LoadTally& t = run.tally();
  return {"no ship spawned without its archetype, loadout and faction", t.shipsUnlookedUp == 0,
          std::to_string(t.shipsSpawned) + " ships spawned, " + std::to_string(t.shipsUnlookedUp) +
              " of them without"};
}

// Looks at the characters of the simulated world, not at the database, so it sees the cash as the
// game server holds it at the moment of the call.
Invariant noNegativeCash() {
  std::size_t negative = 0;
  for (const auto& [key, record] : sim::world().characters)
    if (record.cash < 0) ++negative;
  return {"no character's cash below 0", negative == 0, std::to_string(negative) + " below 0"};
}

// Judged by the book's counter; the violation texts only illustrate it in the detail.
Invariant tradeUnitsBroughtIn(const LoadRun& run) {
  const TradeBook& t = run.trades();
  return {"no trade mission completes without its units brought in from elsewhere", t.unearned() == 0,
          std::to_string(t.completions()) + " completions, " + std::to_string(t.unearned()) +
              " without the units" + joined(t.violations())};
}

// Shares its violation list with paymentsExplained. A text of either kind can appear under both
// checks, so the counter of each check, not the text, tells which rule was broken.
Invariant cashInRange(const LoadRun& run) {
  const MoneyBook& m = run.money();
  return {"no cash change of the plugin wraps the cash or leaves 0 to 2147483647", m.outOfRange() == 0,
          std::to_string(m.changes()) + " cash changes, " + std::to_string(m.outOfRange()) + " out of range" +
              joined(m.violations())};
}

// Credits kept back at the limit are reported but do not fail the check; only payments that the
// book found no announced reason for do.
Invariant paymentsExplained(const LoadRun& run) {
  const MoneyBook& m = run.money();
  return {"every payment is a completed mission, an NPC kill bonus or a bounty, as announced",
          m.unexplained() == 0,
          std::to_string(m.paid()) + " credits paid, " + std::to_string(m.keptBack()) +
              " kept back at the credit limit, " + std::to_string(m.unexplained()) + " payments unexplained" +
              joined(m.violations())};
}

// Fails on either of two grounds: the store differs from the book, or the book itself recorded a
// breach of its rules during play. xpAgrees makes only the first comparison.
Invariant xpWithCost(const LoadRun& run, const sim::DbSettings& db) {
  const XpBook& x = run.xp();
  std::vector<std::string> wrong;
  // compare fills wrong with texts and returns the number of differences, so it must run before
  // the detail is built.
  const std::size_t differ = x.compare(db, wrong);
  return {"no XP but by the rules for kills and missions, no skill level without its cost",
          differ == 0 && x.violations().empty(),
          std::to_string(x.characters()) + " characters in the book, " + std::to_string(x.levelsBought()) +
              " levels bought, " +
              (x.unknownPurchases() == 0 ? std::string()
                                         : std::to_string(x.unknownPurchases()) +
                                               " answered as failed after a COMMIT of unknown outcome (" +
                                               std::to_string(x.unknownStood()) + " seen to stand), ") +
              std::to_string(differ) + " differ from the store" + joined(x.violations()) + joined(wrong)};
}

// The store against the book alone, without the book's rules (what a run
// after a crash checks before it plays).
Invariant xpAgrees(const LoadRun& run, const sim::DbSettings& db) {
  std::vector<std::string> wrong;
  const std::size_t differ = run.xp().compare(db, wrong);
  return {"every character's XP and skill levels are those the driver saw", differ == 0,
          std::to_string(run.xp().characters()) + " characters in the book, " + std::to_string(differ) +
              " differ from the store" + joined(wrong)};
}

Invariant launcherItemsWhole(const LoadRun& run) {
  const LauncherItems& i = run.items();
  // Messages with too many points are taken out here because waypointCapacityKept reports them.
  // With 5 broken messages of which 2 are over capacity, this check reports 3. The subtraction is
  // unsigned and relies on broken() including the ones over capacity.
  const std::size_t broken = i.broken() - i.overCapacity();
  return {"messages 77 and 119 read as whole items, each name in its one field", broken == 0,
          std::to_string(i.messages()) + " messages read, " + std::to_string(i.withForged()) +
              " with forged names, " + std::to_string(broken) + " broken" + joined(i.violations())};
}

Invariant waypointCapacityKept(const LoadRun& run) {
  const LoadTally& t = run.tally();
  // Adds two views of the same limit: messages 119 that were read with too many points, and stored
  // lists found too long. Either one alone fails the check.
  const std::size_t over = run.items().overCapacity() + t.waypointsOverCapacity;
  return {"no waypoint list holds more than " + std::to_string(waypointCapacity()) + " points", over == 0,
          std::to_string(t.waypointLists) + " lists stored, " + std::to_string(t.waypointsOverCapacity) +
              " longer, " + std::to_string(run.items().overCapacity()) + " messages 119 longer"};
}

// Applies with the guards on or off, since the book judges by the rules in force. buoysGuarded
// adds the stricter conditions for a run with guards.
Invariant buoysCharged(const LoadRun& run) {
  const BuoyBook& b = run.buoys();
  return {"every buoy is charged and limited as the rules in force say", b.misCharged() == 0,
          std::to_string(b.placed()) + " placed, " + std::to_string(b.misCharged()) + " not so" +
              joined(b.violations())};
}

// A refusal is as good as a placement here, as long as the book judged it right; only misjudged
// answers count against the run.
Invariant stationsPlaced(const LoadRun& run) {
  const StationBook& b = run.stations();
  return {"every /base places a station or is refused as the rules in force say", b.misjudged() == 0,
          std::to_string(b.placed()) + " placed, " + std::to_string(b.refused()) + " refused, " +
              std::to_string(b.misjudged()) + " not so" + joined(b.violations())};
}

Invariant launcherFloodsHeld(const LoadRun& run) {
  // A copy held for the whole function, so the two references into it below stay valid until the
  // detail is built.
  const ExploitTally exploits = run.exploits();
  const ExploitCount& flood = exploits[Exploit::RefusedOrderFlood];
  const ExploitCount& unreadable = exploits[Exploit::UnreadableWaypoints];
  const std::size_t extraLines = run.tally().extraTimeoutLines;
  // Three separate conditions share one verdict: no flood left more messages waiting, no client
  // got a second time-out line in one expiry, and no unreadable waypoint got through. The detail
  // gives the figures of each.
  return {
      "a flood of refused orders keeps few messages waiting and one time-out line per client; "
      "no waypoint at nan, inf or a hexadecimal float is kept or sent",
      flood.successes == 0 && extraLines == 0 && unreadable.successes == 0,
      std::to_string(flood.tries) + " floods, " + std::to_string(flood.successes) +
          " left more messages waiting, " + std::to_string(extraLines) +
          " time-out lines past a client's first in one expiry; " + std::to_string(unreadable.tries) +
          " requests with such points, " + std::to_string(unreadable.successes) + " kept or sent"};
}

// The rules count a kill with a cause: one between two players as a PvP kill
// of the killer and a PvP death of the victim, a player's death by an NPC or
// by his own blow as a PvE death and nothing else.
Invariant killCounters(const LoadRun& run, const sim::DbSettings& db) {
  // Compares totals over all characters, so a kill booked on the wrong character does not show
  // here. killCountersAgree compares character by character.
  const KillCount seen = run.kills().total();
  // SUM over no rows is NULL; COALESCE turns it into 0, so an empty table agrees with a book
  // without kills.
  const int64_t pvp = number(sim::runSql(db, "SELECT COALESCE(SUM(pvp), 0) FROM mp_kills"));
  const int64_t pvpDeaths = number(sim::runSql(db, "SELECT COALESCE(SUM(pvp_deaths), 0) FROM mp_kills"));
  const int64_t pveDeaths = number(sim::runSql(db, "SELECT COALESCE(SUM(pve_deaths), 0) FROM mp_kills"));
  // Two stored sums and the book must agree on PvP. If the store has 7 kills and 6 deaths, the
  // check fails even when the driver saw 7.
  const bool holds = pvp == pvpDeaths && pvp == seen.pvp && pveDeaths == seen.pveDeaths;
  return {"PvP kills = PvP deaths = kills between players, PvE deaths = deaths by an NPC or one's own blow",
          holds,
          "PvP kills " + std::to_string(pvp) + ", PvP deaths " + std::to_string(pvpDeaths) + ", kills seen " +
              std::to_string(seen.pvp) + "; PvE deaths " + std::to_string(pveDeaths) + ", seen " +
              std::to_string(seen.pveDeaths) + " (" + std::to_string(run.tally().ownBlows) +
              " by their own blow)"};
}

// Every NPC ship a player destroyed counts once as his PvE kill and once in
// the ledger as the XP it earned him.
Invariant npcKillCounters(const LoadRun& run, const sim::DbSettings& db) {
  const int64_t pve = number(sim::runSql(db, "SELECT COALESCE(SUM(pve), 0) FROM mp_kills"));
  // Both texts must match what is written to the ledger exactly; a line with another detail, such
  // as XP for a mission, is not counted.
  const int64_t lines = number(
      sim::runSql(db, "SELECT COUNT(*) FROM vexa_ledger WHERE kind = 'xp grant' AND detail = 'npc kill'"));
  const int seen = run.kills().total().pve;
  return {"PvE kills = ledger lines of NPC kills = NPC kills credited", pve == lines && lines == seen,
          "PvE kills " + std::to_string(pve) + ", ledger lines " + std::to_string(lines) + ", kills seen " +
              std::to_string(seen)};
}

Invariant ledgerAgrees(const LoadRun& run, const sim::DbSettings& db) {
  const LedgerSums ledger = readLedgerSums(db);
  std::vector<std::string> wrong;
  // The two books use different keys: credits are summed by character name, XP by character file.
  // compareLedger gets both and adds its findings to wrong.
  const std::size_t differ = compareLedger(ledger, run.money().netByName(), run.xp().xpByFile(), wrong);
  return {"the ledger of every character sums to the credits and XP the driver saw", differ == 0,
          std::to_string(ledger.lines) + " ledger lines, " + std::to_string(differ) + " sums differ" +
              joined(wrong)};
}

// A success in the exploit tally means that the attempt worked, so the check wants 0 successes
// however many tries there were. The tries show whether the run exercised the case at all.
Invariant namesActOnThemselves(const LoadRun& run) {
  const ExploitCount c = run.exploits()[Exploit::NameAsClient];
  return {"a name read as another client's reference changes nothing of that client's", c.successes == 0,
          std::to_string(c.tries) + " tries, " + std::to_string(c.successes) + " changed the other client's"};
}

// The guards' own invariants, for a run with the guards on.
Invariant pvePaysPresent(const LoadRun& run) {
  // Tells who was paid from the PvE book's own record; absent() supplies the texts for the
  // payments that failed.
  const PveBook& p = run.pve();
  return {"a PvE completion pays only members there at the last wave and in the system", p.absentPaid() == 0,
          std::to_string(p.payments()) + " payments, " + std::to_string(p.absentPaid()) +
              " to absent members" + joined(p.absent())};
}

// Friends may still earn XP outside a group and after the cooldown; only kills within those limits
// count as successes.
Invariant pvpXpGuarded(const LoadRun& run) {
  const ExploitCount c = run.exploits()[Exploit::FriendsKillForXp];
  return {"friends killing each other earn no XP in one group or within the cooldown", c.successes == 0,
          std::to_string(c.tries) + " kills by friends, " + std::to_string(c.successes) +
              " of them earned XP in one group or within the cooldown"};
}

Invariant stationsGuarded(const LoadRun& run) {
  const StationBook& b = run.stations();
  return {"no character has more stations standing than the base limit", b.beyondLimit() == 0,
          std::to_string(b.placed()) + " placed, " + std::to_string(b.beyondLimit()) + " beyond the limit"};
}

Invariant buoysGuarded(const LoadRun& run) {
  const BuoyBook& b = run.buoys();
  // Tax and limit are counted apart, and either one above 0 fails the check.
  return {"a buoy pays the tax of its own system, and no character has more than the buoy limit",
          b.underpaid() == 0 && b.beyondLimit() == 0,
          std::to_string(b.placed()) + " placed, " + std::to_string(b.underpaid()) +
              " below their system's tax, " + std::to_string(b.beyondLimit()) + " beyond the limit"};
}

}  // namespace

// Makes only comparisons of stored data with the books and none of the rules of play, so it can
// run before the first action, once the books of the earlier run have been carried over.
std::vector<Invariant> checkStoreAgainstBooks(const LoadRun& run, const sim::DbSettings& database) {
  int64_t stored = 0;
  std::vector<Invariant> checks{xpAgrees(run, database), killCountersAgree(run.kills(), database),
                                ledgerAgrees(run, database)};
  checks.push_back(bountyRows(run, database, stored));
  checks.push_back(bountyMoney(run, stored));
  return checks;
}

// The list keeps the order of these calls. XP is checked here with xpWithCost, which covers the
// comparison of xpAgrees and adds the book's rules.
std::vector<Invariant> checkInvariants(const LoadRun& run, const sim::DbSettings& database) {
  int64_t stored = 0;
  std::vector<Invariant> all;
  all.push_back(noEscapedErrors(run));
  all.push_back(noRefusedCalls(run));
  all.push_back(noNegativeXp(database));
  all.push_back(bountyRows(run, database, stored));
  all.push_back(bountyMoney(run, stored));
  all.push_back(launcherAnswers(run));
  all.push_back(registries(run));
  all.push_back(spawnsLookedUp(run));
  all.push_back(noNegativeCash());
  all.push_back(tradeUnitsBroughtIn(run));
  all.push_back(cashInRange(run));
  all.push_back(paymentsExplained(run));
  all.push_back(xpWithCost(run, database));
  all.push_back(launcherItemsWhole(run));
  all.push_back(waypointCapacityKept(run));
  all.push_back(buoysCharged(run));
  all.push_back(stationsPlaced(run));
  all.push_back(launcherFloodsHeld(run));
  all.push_back(ledgerAgrees(run, database));
  all.push_back(killCounters(run, database));
  all.push_back(npcKillCounters(run, database));
  all.push_back(namesActOnThemselves(run));
  // These rules hold only while the guards enforce them; without the guards a breach is expected
  // behaviour and must not fail the run.
  if (run.options().guardsOn) {
    all.push_back(pvePaysPresent(run));
    all.push_back(pvpXpGuarded(run));
    all.push_back(buoysGuarded(run));
    all.push_back(stationsGuarded(run));
  }
  return all;
}
