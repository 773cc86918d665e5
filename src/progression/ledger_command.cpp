/*
 * The command checks the count before it looks up the character, reads the lines in one call and
 * prints them in the order received. Each failure ends it without ok().
 */
#include "progression/ledger_command.h"

#include <optional>
#include <string>

#include "common/ledger.h"
#include "db/db_text.h"
#include "db/ledger_store.h"
#include "util/text_format.h"

namespace {

constexpr int kDefaultLedgerLines = 20;

// N as plain decimal digits from 1 to kMostLedgerLines; nothing otherwise.
std::optional<int> readLineCount(const std::wstring& text) {
  // Three digits at most keep the sum below 1000, so it cannot overflow; "0020" is refused for its
  // length.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int count = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    count = count * 10 + (c - L'0');
  }
  // Catches what the digits alone allow: "000" gives 0 and "999" is above the limit.
  if (count < 1 || count > kMostLedgerLines) return std::nullopt;
  return count;
}

// A change as "+N" or "-N"; "0" for none.
std::wstring signedAmount(int64_t amount) {
  // Only the plus is added, as to_wstring writes the minus itself: 5 becomes "+5", -5 stays "-5".
  return (amount > 0 ? L"+" : L"") + std::to_wstring(amount);
}

std::wstring shown(const LedgerLine& line) {
  std::wstring text = formatText(L"{} {}: {} credits, {} XP", wideFromDb(line.time), wideFromDb(line.kind),
                                 signedAmount(line.credits), signedAmount(line.xp));
  if (!line.detail.empty()) text += L" (" + wideFromDb(line.detail) + L")";
  return text;
}

}  // namespace

void ledgerCommand(AdminReply& reply, AdminArguments arguments) {
  const std::wstring usage = formatText(L"usage: vexa ledger NAME [N], N from 1 to {}", kMostLedgerLines);
  if (arguments.empty() || arguments.size() > 2) {
    reply.error(usage);
    return;
  }
  // The default holds when no count is typed. An unreadable count replaces it with nothing and
  // leads to the usage text.
  std::optional<int> count = kDefaultLedgerLines;
  if (arguments.size() == 2) count = readLineCount(arguments[1]);
  if (!count) {
    reply.error(usage);
    return;
  }
  const std::optional<std::string> charfile = findCharacterFile(reply, arguments[0]);
  if (!charfile) return;
  const auto lines = lastLedgerLines(*charfile, *count);
  // No value means the read failed; an empty list is a valid answer and is reported below.
  if (!lines) {
    reply.error(L"the ledger could not be read, the console has the database error");
    return;
  }
  // Only a notice: lines stored earlier are still printed.
  if (!ledgerEnabled) reply.line(L"the ledger is off ([Audit] Ledger = false): nothing new is written");
  if (lines->empty()) reply.line(L"no ledger lines for " + arguments[0]);
  for (const LedgerLine& line : *lines) reply.line(shown(line));
  reply.ok();
}
