/*
 * Runs the report's SELECT statements and copies the results into plain rows and a name map.
 * readLedger picks one of three statements from the Period and binds its parameter when it has
 * one. The returned values no longer depend on the connection, and an SQLException passes through
 * to the caller.
 */
#include "ledger_read.h"

#include <cppconn/prepared_statement.h>
#include <cppconn/resultset.h>

#include <memory>

namespace report {

namespace {

namespace statements {
// The database formats the time into the text that secondsOf parses. The alias differs from
// logged_at, so ORDER BY sorts the column itself.
#define VEXA_LEDGER_COLUMNS                                                                               \
  "SELECT DATE_FORMAT(logged_at, '%Y-%m-%d %H:%i:%s') AS logged, charfile, charname, kind, credits, xp, " \
  "detail FROM vexa_ledger "
constexpr const char* kAll = VEXA_LEDGER_COLUMNS "ORDER BY logged_at, id";
// The window counts back from the newest row, not from now: with that row at 12:00:00 and 3600
// seconds, rows from 11:00:00 on are read.
constexpr const char* kLast = VEXA_LEDGER_COLUMNS
    "WHERE logged_at >= (SELECT MAX(logged_at) FROM vexa_ledger) - INTERVAL ? SECOND ORDER BY logged_at, id";
constexpr const char* kFrom = VEXA_LEDGER_COLUMNS "WHERE logged_at >= ? ORDER BY logged_at, id";
#undef VEXA_LEDGER_COLUMNS
constexpr const char* kNames = "SELECT charname, charfile FROM mp_chars ORDER BY id";
}  // namespace statements

}  // namespace

std::vector<LedgerRow> readLedger(sql::Connection& db, const Period& period) {
  std::unique_ptr<sql::PreparedStatement> statement(db.prepareStatement(period.seconds > 0 ? statements::kLast
                                                                        : !period.from.empty()
                                                                            ? statements::kFrom
                                                                            : statements::kAll));
  // periodOf sets seconds or from, not both; either one goes to placeholder 1.
  if (period.seconds > 0) statement->setInt64(1, period.seconds);
  if (!period.from.empty()) statement->setString(1, period.from);
  std::unique_ptr<sql::ResultSet> result(statement->executeQuery());
  std::vector<LedgerRow> rows;
  while (result->next()) {
    LedgerRow row;
    row.at = result->getString("logged");
    row.charfile = result->getString("charfile");
    row.charname = result->getString("charname");
    row.kind = result->getString("kind");
    row.credits = result->getInt64("credits");
    row.xp = result->getInt64("xp");
    row.detail = result->getString("detail");
    rows.push_back(std::move(row));
  }
  return rows;
}

NameFiles readNames(sql::Connection& db) {
  std::unique_ptr<sql::PreparedStatement> statement(db.prepareStatement(statements::kNames));
  std::unique_ptr<sql::ResultSet> result(statement->executeQuery());
  // One file is kept per name; as the rows come by id, the highest id wins for a repeated name.
  NameFiles names;
  while (result->next()) names[result->getString("charname")] = result->getString("charfile");
  return names;
}

}  // namespace report
