// The driver's own account of bounty money, kept from the cash changes the
// host reports (HkAddCash): what each order took and gave back, and what each
// player kill paid out, per carrier. The store must agree with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "output/transcript.h"

class BountyLedger {
 public:
  // The cash changes of a bounty order by `requester` on the character file
  // `targetFile` (empty when the requester targeted no player).
  void order(const std::wstring& requester, const std::string& targetFile,
             const std::vector<sim::Event>& events);
  // The cash changes of `killer` when he destroyed the carrier `victimFile`.
  void kill(const std::wstring& killer, const std::string& victimFile, const std::vector<sim::Event>& events);

  int64_t taken() const { return taken_; }
  int64_t refunded() const { return refunded_; }
  int64_t paidOut() const { return paidOut_; }
  // Orders kept minus payouts, per carrier: what its bounty row must hold.
  const std::map<std::string, int64_t>& open() const { return open_; }
  // Cash that moved in an order without a player target (must be none).
  int64_t strayTaken() const { return strayTaken_; }
  // The books of an earlier run on the same database, added to these.
  void carry(int64_t taken, int64_t refunded, int64_t paidOut, int64_t strayTaken,
             const std::map<std::string, int64_t>& open);

 private:
  int64_t taken_ = 0;
  int64_t refunded_ = 0;
  int64_t paidOut_ = 0;
  int64_t strayTaken_ = 0;
  std::map<std::string, int64_t> open_;
};

// The signed amount of a cash event of `name` ("Name +500 = 2500"), or
// nothing for another character's.
bool cashChange(const sim::Event& event, const std::wstring& name, int64_t& amount);
