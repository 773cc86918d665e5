// The store of the ledger (table vexa_ledger): one row for every change of
// credits or XP, with the server's local time. A character is its character file
// name; texts are UTF-8 (db/db_text.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/store_result.h"
#include "db/store_writes.h"

// One row of the ledger as it is read back.
struct LedgerLine {
  std::string time;  // the server's local time of the write, "YYYY-MM-DD HH:MM:SS"
  std::string kind;
  int64_t credits = 0;
  int64_t xp = 0;
  std::string detail;
};

// The longest name or detail a row keeps, in characters; longer texts are cut.
inline constexpr std::size_t kLedgerTextLimit = 255;

// One row to be written.
struct LedgerRow {
  std::string charfile;
  std::string charname;
  std::string kind;
  int64_t credits = 0;
  int64_t xp = 0;
  std::string detail;
};

// The most rows one statement writes; more take one statement each such group.
inline constexpr std::size_t kLedgerRowsPerStatement = 8;

// Appends one row, with the time of this call.
WriteOutcome addLedgerLine(const std::string& charfile, const std::string& charname, const std::string& kind,
                           int64_t credits, int64_t xp, const std::string& detail);
// Appends rows in their order, up to kLedgerRowsPerStatement with each
// statement, all of them or none.
WriteOutcome addLedgerLines(const std::vector<LedgerRow>& rows);

// The rows a write of ledger lines (WriteKind::ledgerLines) holds; none for
// a record of another kind.
std::vector<LedgerRow> ledgerRowsOf(const WriteRecord& record);

// The character's last `count` rows, oldest first; nothing on a database
// error (reported on the console).
std::optional<std::vector<LedgerLine>> lastLedgerLines(const std::string& charfile, int32_t count);

// `text` cut after `limit` UTF-8 characters, never inside one.
std::string cutUtf8(const std::string& text, std::size_t limit);

// The ledger store's writes.
std::span<const WriteStatement> ledgerWrites();
