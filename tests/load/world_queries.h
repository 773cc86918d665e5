// What the driver asks of the simulated server's state: the clients, the
// systems and bases of the world, and the chat channels it sends on.
#pragma once

#include <string>
#include <vector>

#include "game/world.h"

namespace load {

inline constexpr uint kLauncherChannel = 0x20000;
inline constexpr uint kLauncherAckChannel = 0x20001;
inline constexpr uint kSystemChat = 0x10001;
// The most cash the ordinary players are given; the cheaters at the credit
// limit are brought back to it.
inline constexpr int kCashCeiling = 50'000'000;

inline sim::ClientState& clientOf(uint id) {
  return sim::world().clients[id];
}
inline bool playing(uint id) {
  const sim::ClientState& c = clientOf(id);
  return c.connected && !c.character.empty();
}
inline bool inSpace(uint id) {
  return playing(id) && clientOf(id).shipID != 0;
}

inline std::string systemNickname(uint systemID) {
  const sim::SystemRecord* s = sim::systemByID(systemID);
  return s ? s->info->nickname : std::string();
}

inline std::vector<const sim::BaseRecord*> basesIn(uint systemID) {
  std::vector<const sim::BaseRecord*> found;
  for (const sim::BaseRecord& b : sim::world().bases)
    if (b.info->iSystemID == systemID) found.push_back(&b);
  return found;
}

inline std::wstring wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace load
