#include "common/ledger.h"

bool ledgerEnabled = false;

void resetLedger() {
  ledgerEnabled = false;
}

const char* ledgerKindText(LedgerKind) {
  return "";
}

void recordLedger(const std::string&, const std::wstring&, LedgerKind, int64_t, int64_t, const std::string&) {
}
