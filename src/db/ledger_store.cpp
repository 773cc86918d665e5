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
constexpr const char* kLastLines =
    "SELECT DATE_FORMAT(logged_at, '%Y-%m-%d %H:%i:%s') AS logged, kind, credits, xp, detail "
    "FROM vexa_ledger WHERE charfile = ? ORDER BY id DESC LIMIT ?";
}  // namespace statements

bool continuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The insert of `rows` rows (1 to kLedgerRowsPerStatement), made once of the
// fixed texts above: only its parameters vary.
const char* insertOf(std::size_t rows) {
  static const auto texts = [] {
    std::array<std::string, kLedgerRowsPerStatement> made;
    for (std::size_t n = 1; n <= kLedgerRowsPerStatement; ++n) {
      std::string text = statements::kAddLines;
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

// Writes rows[first, first + count) with one statement, at `time`.
void insertRows(const StoreSession& db, const std::vector<LedgerRow>& rows, std::size_t first,
                std::size_t count, const std::string& time) {
  DbStatement statement = db.prepare(insertOf(count));
  unsigned int index = 1;
  for (std::size_t i = first; i < first + count; ++i) {
    const LedgerRow& row = rows[i];
    statement->setString(index++, time);
    statement->setString(index++, row.charfile);
    statement->setString(index++, cutUtf8(row.charname, kLedgerTextLimit));
    statement->setString(index++, row.kind);
    statement->setInt64(index++, row.credits);
    statement->setInt64(index++, row.xp);
    statement->setString(index++, cutUtf8(row.detail, kLedgerTextLimit));
  }
  statement->executeUpdate();
}

}  // namespace

std::string cutUtf8(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuationByte(text[i])) continue;
    if (characters == limit) return text.substr(0, i);
    ++characters;
  }
  return text;
}

bool addLedgerLine(const std::string& charfile, const std::string& charname, const std::string& kind,
                   int64_t credits, int64_t xp, const std::string& detail) {
  return addLedgerLines({{charfile, charname, kind, credits, xp, detail}});
}

bool addLedgerLines(const std::vector<LedgerRow>& rows) {
  if (rows.empty()) return true;
  // The time of the change, not of the write (which write-behind mode makes
  // later).
  return runStoreWrite("ledger lines", [rows, time = ledgerTime()](StoreSession& db) {
    for (std::size_t first = 0; first < rows.size(); first += kLedgerRowsPerStatement)
      insertRows(db, rows, first, std::min(kLedgerRowsPerStatement, rows.size() - first), time);
  });
}

std::optional<std::vector<LedgerLine>> lastLedgerLines(const std::string& charfile, int32_t count) {
  using Lines = std::optional<std::vector<LedgerLine>>;
  return runStoreOperation(Lines(), [&](StoreSession& db) -> Lines {
    std::vector<LedgerLine> lines =
        db.query(statements::kLastLines, {charfile, count}, [](sql::ResultSet& rows) {
          std::vector<LedgerLine> read;
          while (rows.next())
            read.push_back({rows.getString("logged"), rows.getString("kind"), rows.getInt64("credits"),
                            rows.getInt64("xp"), rows.getString("detail")});
          return read;
        });
    std::reverse(lines.begin(), lines.end());
    return lines;
  });
}
