#include "invariants.h"

#include <cstdlib>
#include <map>

#include "channel/client_channel.h"
#include "game/world.h"
#include "navigation/waypoints.h"

namespace {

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
  const int64_t negative = number(sim::runSql(db, "SELECT COUNT(*) FROM mp_kills WHERE xp < 0"));
  const int64_t rows = number(sim::runSql(db, "SELECT COUNT(*) FROM mp_kills"));
  const int64_t top = number(sim::runSql(db, "SELECT COALESCE(MAX(xp), 0) FROM mp_kills"));
  return {"no negative XP", negative == 0,
          std::to_string(negative) + " of " + std::to_string(rows) + " rows below 0, highest " +
              std::to_string(top)};
}

// Every row against the driver's book: orders kept on the carrier minus what its destruction paid.
Invariant bountyRows(const LoadRun& run, const sim::DbSettings& db, int64_t& stored) {
  std::map<std::string, int64_t> rows;
  stored = 0;
  for (const std::string& line : sim::runSql(db, "SELECT charfile, credits FROM bountyhunt")) {
    const std::size_t bar = line.find(" | ");
    if (bar == std::string::npos) continue;
    const int64_t credits = std::strtoll(line.c_str() + bar + 3, nullptr, 10);
    rows[line.substr(0, bar)] += credits;
    stored += credits;
  }
  std::size_t wrong = 0, open = 0;
  for (const auto& [file, amount] : run.ledger().open()) {
    if (amount != 0) ++open;
    const auto row = rows.find(file);
    if ((row == rows.end() ? 0 : row->second) != amount) ++wrong;
  }
  for (const auto& [file, credits] : rows)
    if (!run.ledger().open().count(file)) ++wrong;
  return {"every bounty row equals the orders on that character minus the payouts", wrong == 0,
          std::to_string(rows.size()) + " rows, " + std::to_string(open) + " open in the book, " +
              std::to_string(wrong) + " differ"};
}

Invariant bountyMoney(const LoadRun& run, int64_t stored) {
  const BountyLedger& l = run.ledger();
  const bool holds = l.taken() == stored + l.paidOut() + l.refunded() && l.strayTaken() == 0;
  return {"credits taken for bounties = bounties stored + paid out + refunds", holds,
          "taken " + std::to_string(l.taken()) + ", stored " + std::to_string(stored) + ", paid out " +
              std::to_string(l.paidOut()) + ", refunded " + std::to_string(l.refunded()) +
              (l.strayTaken() ? ", taken without a target " + std::to_string(l.strayTaken()) : "")};
}

Invariant launcherAnswers(const LoadRun& run) {
  const LauncherTally& t = run.launcher();
  std::string detail = std::to_string(t.requests) + " messages, " + std::to_string(t.acknowledged) +
                       " acknowledged, " + std::to_string(t.answered) + " fixed replies checked";
  for (const std::string& v : t.violations) detail += "; " + v;
  return {"every launcher message acknowledged as the protocol says", t.violations.empty(), detail};
}

Invariant registries(const LoadRun& run) {
  std::size_t strayWaypoints = 0;
  for (const WaypointEntry& e : waypointEntries)
    if (!sim::connectedClient(e.clientId)) ++strayWaypoints;
  const LoadTally& t = run.tally();
  const bool holds = t.staleEntries == 0 && strayWaypoints == 0 && pendingMessages.empty();
  return {"after a prune the registries hold no entry for a ship that is gone", holds,
          std::to_string(t.registryChecks) + " checks, " + std::to_string(t.staleEntries) +
              " stale NPC entries, " + std::to_string(strayWaypoints) + " waypoints of absent clients, " +
              std::to_string(pendingMessages.size()) + " messages still pending"};
}

Invariant noNegativeCash() {
  std::size_t negative = 0;
  for (const auto& [key, record] : sim::world().characters)
    if (record.cash < 0) ++negative;
  return {"no character's cash below 0", negative == 0, std::to_string(negative) + " below 0"};
}

}  // namespace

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
  all.push_back(noNegativeCash());
  return all;
}
