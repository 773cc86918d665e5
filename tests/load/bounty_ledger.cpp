/*
 * Sums one named player's cash events into running totals and a balance per carrier. An order adds
 * to the target's balance what the requester lost on the whole, a kill takes off what the killer
 * received, and carry adds earlier sums on top.
 */
#include "bounty_ledger.h"

#include <cstdlib>

#include "output/text.h"
#include "util/utf8.h"

bool cashChange(const sim::Event& event, const std::wstring& name, int64_t& amount) {
  if (event.tag != "cash") return false;
  // The blank ends the name, so "Al" does not match "Alan +5"; on false, amount stays untouched.
  const std::string prefix = toUtf8(name) + " ";
  if (event.text.rfind(prefix, 0) != 0) return false;
  amount = std::strtoll(event.text.c_str() + prefix.size(), nullptr, 10);
  return true;
}

void BountyLedger::order(const std::wstring& requester, const std::string& targetFile,
                         const std::vector<sim::Event>& events) {
  int64_t kept = 0;
  for (const sim::Event& e : events) {
    int64_t amount = 0;
    if (!cashChange(e, requester, amount)) continue;
    if (amount < 0) {
      taken_ -= amount;
      if (targetFile.empty()) strayTaken_ -= amount;
    } else {
      refunded_ += amount;
    }
    kept -= amount;
  }
  // Taking 500 and giving back 200 leaves 300 open; a net of zero makes no entry.
  if (!targetFile.empty() && kept != 0) open_[targetFile] += kept;
}

void BountyLedger::kill(const std::wstring& killer, const std::string& victimFile,
                        const std::vector<sim::Event>& events) {
  for (const sim::Event& e : events) {
    int64_t amount = 0;
    if (!cashChange(e, killer, amount)) continue;
    paidOut_ += amount;
    open_[victimFile] -= amount;
  }
}

void BountyLedger::carry(int64_t taken, int64_t refunded, int64_t paidOut, int64_t strayTaken,
                         const std::map<std::string, int64_t>& open) {
  taken_ += taken;
  refunded_ += refunded;
  paidOut_ += paidOut;
  strayTaken_ += strayTaken;
  for (const auto& [file, amount] : open) open_[file] += amount;
}
