#include "db/ledger_store.h"

#include <algorithm>

#include "db/connection.h"
#include "db/store_operation.h"

namespace {

// The statements of the ledger store.
namespace statements {
constexpr const char* kAddLine =
    "INSERT INTO vexa_ledger (charfile, charname, kind, credits, xp, detail) VALUES (?, ?, ?, ?, ?, ?)";
constexpr const char* kLastLines =
    "SELECT DATE_FORMAT(logged_at, '%Y-%m-%d %H:%i:%s') AS logged, kind, credits, xp, detail "
    "FROM vexa_ledger WHERE charfile = ? ORDER BY id DESC LIMIT ?";
}  // namespace statements

bool continuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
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
  return runStoreOperation(false, [&](StoreSession& db) {
    db.update(statements::kAddLine, {charfile, cutUtf8(charname, kLedgerTextLimit), kind, credits, xp,
                                     cutUtf8(detail, kLedgerTextLimit)});
    return true;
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
