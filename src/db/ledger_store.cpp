/*
 * Turns ledger rows into one flat write record and later turns that record into multi-row inserts.
 * The record starts with a single time taken at the call, followed by six values for each row;
 * writing, and reading rows back out of a record, both rely on this layout. Long records are split
 * into groups, each written by an insert text built once for its row count. Reading the table goes
 * straight through a store operation instead of a record.
 */
#include "db/ledger_store.h"

#include <algorithm>
#include <array>

#include "db/connection.h"
#include "db/store_operation.h"
#include "platform/os.h"
#include "util/local_time.h"

namespace {

// The statements of the ledger store.
namespace statements {
constexpr const char* kAddLines =
    "INSERT INTO vexa_ledger (logged_at, charfile, charname, kind, credits, xp, detail) VALUES ";
constexpr const char* kOneRow = "(?, ?, ?, ?, ?, ?, ?)";
// Ordered by id because the rows of one call share the same logged_at; descending, so that LIMIT
// keeps the newest.
constexpr const char* kLastLines =
    "SELECT DATE_FORMAT(logged_at, '%Y-%m-%d %H:%i:%s') AS logged, kind, credits, xp, detail "
    "FROM vexa_ledger WHERE charfile = ? ORDER BY id DESC LIMIT ?";
}  // namespace statements

// UTF-8 bytes after the first of a character have the form 10xxxxxx: 0xA9, the second byte of "é",
// masks to 0x80, while its first byte 0xC3 masks to 0xC0.
bool continuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The insert of `rows` rows (1 to kLedgerRowsPerStatement), made once of the
// fixed texts above: only its parameters vary.
const char* insertOf(std::size_t rows) {
  // Static, so the returned pointer stays valid after the call. A count of 0 or above the limit
  // would index outside the array.
  static const auto texts = [] {
    std::array<std::string, kLedgerRowsPerStatement> made;
    for (std::size_t n = 1; n <= kLedgerRowsPerStatement; ++n) {
      std::string text = statements::kAddLines;
      // Two rows give "(?, ...), (?, ...)": the comma comes before every group but the first.
      for (std::size_t i = 0; i < n; ++i) text += std::string(i ? ", " : "") + statements::kOneRow;
      made[n - 1] = text;
    }
    return made;
  }();
  return texts[rows - 1].c_str();
}

// The server's calendar time as the ledger keeps it, "YYYY-MM-DD HH:MM:SS"
// in local time: the clock of the trade log, not the database's.
std::string ledgerTime() {
  return localTimeText(os::now(), "%Y-%m-%d %H:%M:%S");
}

// The values of a ledger record: the time, then six per row (charfile,
// charname, kind, credits, xp, detail).
constexpr std::size_t kRowValues = 6;

// Writes rows [first, first + count) of the record with one statement.
void insertRows(const StoreSession& db, const WriteRecord& record, std::size_t first, std::size_t count) {
  const std::string& time = textValue(record, 0);
  std::vector<DbParam> values;
  // Seven parameters for each row: the record holds the time once, but the statement needs it in
  // every row.
  values.reserve(count * (kRowValues + 1));
  for (std::size_t row = first; row < first + count; ++row) {
    // Skips the time at index 0; row 2, counted from 0, starts at 1 + 2 * 6 = 13.
    const std::size_t at = 1 + row * kRowValues;
    values.emplace_back(time);
    values.emplace_back(textValue(record, at));
    // Names and details are cut only here, so the record itself still holds the full text.
    values.emplace_back(cutUtf8(textValue(record, at + 1), kLedgerTextLimit));
    values.emplace_back(textValue(record, at + 2));
    values.emplace_back(int64Value(record, at + 3));
    values.emplace_back(int64Value(record, at + 4));
    values.emplace_back(cutUtf8(textValue(record, at + 5), kLedgerTextLimit));
  }
  db.update(insertOf(count), values);
}

void runLedgerLines(const StoreSession& db, const WriteRecord& record) {
  // Leaves out the time, which must be present: on an empty record the unsigned subtraction would
  // wrap. 20 rows take 121 values and are written as 8, 8 and 4.
  const std::size_t rows = (record.values.size() - 1) / kRowValues;
  for (std::size_t first = 0; first < rows; first += kLedgerRowsPerStatement)
    insertRows(db, record, first, std::min(kLedgerRowsPerStatement, rows - first));
}

// A function instead of a fixed text, because the statement depends on the number of rows.
constexpr WriteStatement kWrites[] = {
    {WriteKind::ledgerLines, nullptr, runLedgerLines},
};

}  // namespace

std::string cutUtf8(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuationByte(text[i])) continue;
    // Tested only at the start of a character, so the last one kept retains all its bytes: "aéb"
    // with limit 2 stops at byte 3 and gives "aé".
    if (characters == limit) return text.substr(0, i);
    ++characters;
  }
  return text;
}

WriteOutcome addLedgerLine(const std::string& charfile, const std::string& charname, const std::string& kind,
                           int64_t credits, int64_t xp, const std::string& detail) {
  return addLedgerLines({{charfile, charname, kind, credits, xp, detail}});
}

WriteOutcome addLedgerLines(const std::vector<LedgerRow>& rows) {
  // Nothing to write counts as success, and no record is submitted.
  if (rows.empty()) return WriteOutcome::stored;
  // The time of the change, not of the write (which write-behind mode makes
  // later).
  std::vector<DbParam> values{ledgerTime()};
  for (const LedgerRow& row : rows) {
    values.emplace_back(row.charfile);
    values.emplace_back(row.charname);
    values.emplace_back(row.kind);
    values.emplace_back(row.credits);
    values.emplace_back(row.xp);
    values.emplace_back(row.detail);
  }
  return submitWrite({WriteKind::ledgerLines, std::move(values), WriteAbout{}});
}

std::vector<LedgerRow> ledgerRowsOf(const WriteRecord& record) {
  std::vector<LedgerRow> rows;
  if (record.kind != WriteKind::ledgerLines || record.values.empty()) return rows;
  // Stops before an incomplete last group; 13 values give rows at 1 and 7.
  for (std::size_t at = 1; at + kRowValues <= record.values.size(); at += kRowValues)
    rows.push_back({textValue(record, at), textValue(record, at + 1), textValue(record, at + 2),
                    int64Value(record, at + 3), int64Value(record, at + 4), textValue(record, at + 5)});
  return rows;
}

std::optional<std::vector<LedgerLine>> lastLedgerLines(const std::string& charfile, int32_t count) {
  using Lines = std::optional<std::vector<LedgerLine>>;
  // The empty optional stands for a failed operation; a character without rows gets an empty list
  // instead.
  return runStoreOperation(Lines(), [&](StoreSession& db) -> Lines {
    std::vector<LedgerLine> lines =
        db.query(statements::kLastLines, {charfile, count}, [](sql::ResultSet& rows) {
          std::vector<LedgerLine> read;
          while (rows.next())
            read.push_back({rows.getString("logged"), rows.getString("kind"), rows.getInt64("credits"),
                            rows.getInt64("xp"), rows.getString("detail")});
          return read;
        });
    // The query delivers newest first, while callers get oldest first.
    std::reverse(lines.begin(), lines.end());
    return lines;
  });
}

std::span<const WriteStatement> ledgerWrites() {
  return kWrites;
}
