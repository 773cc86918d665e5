// Who a PvE completion may pay with PvePayPresentOnly: the members of the
// holder's group when its last wave appeared who are in the mission's system
// at the end. The driver notes the group itself (from the server's groups)
// whenever a mission reaches its last wave, and judges each payment by that.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "missions/mission_state.h"
#include "output/transcript.h"

class PveBook {
 public:
  // Before a stretch of time: the active PvE missions as they stand.
  void before();
  // After it, with its events: notes the groups of missions that reached
  // their last wave, and judges the payments of the missions that completed.
  void after(const std::vector<sim::Event>& events);

  std::size_t payments() const { return payments_; }
  std::size_t absentPaid() const { return absentPaid_; }  // payments to members not present
  const std::vector<std::string>& absent() const { return absent_; }

 private:
  struct Seen {
    std::wstring holder;
    uint systemId = 0;
    int wavesSpawned = 0;
    int waves = 0;
  };
  std::map<std::string, Seen> before_;
  std::map<std::string, std::set<std::wstring>> lastWave_;  // holder's charfile -> names
  std::size_t payments_ = 0;
  std::size_t absentPaid_ = 0;
  std::vector<std::string> absent_;
};
