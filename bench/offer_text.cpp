/*
 * Turns each offer into one line of labelled values, so that comparing two boards comes down to
 * comparing strings. describeOffers takes the trade offers first and the PvE offers after them,
 * each in the order given, so that a changed order shows up as a difference too.
 */
#include "offer_text.h"

#include <cstdio>
#include <sstream>

namespace bench {
namespace {

// A stream's default six digits would print 1.0f and the next float above it both as 1. %a writes
// the significand in hexadecimal, so 1.5f becomes 0x1.8p+0 and unequal finite values give unequal
// text; widening to double loses nothing.
std::string exact(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
  return buffer;
}

std::string describe(const TradeMission& m) {
  std::ostringstream out;
  const MarketGoodEntry& g = m.good;
  out << "trade good=" << g.nickname << "," << g.level << "," << exact(g.reputation) << "," << g.minStock
      << "," << g.maxStock << "," << g.notForMissions << "," << exact(g.priceMultiplier)
      << " to=" << m.destinationBaseId << "/" << m.destinationSystemId << "/" << m.destinationBaseNickname
      << " jumps=" << m.jumps << " reward=" << m.reward << " amount=" << m.amount
      << " delivered=" << m.delivered << " from=" << m.offeringBaseId;
  return out.str();
}

std::string describe(const PveMission& m) {
  std::ostringstream out;
  out << "pve kind=" << m.kind << " holder=" << m.holderName.size() << " at=" << exact(m.position.x) << ","
      << exact(m.position.y) << "," << exact(m.position.z) << " orientation=";
  for (const auto& row : m.orientation.data)
    for (float v : row) out << exact(v) << ",";
  const NpcShipArch& a = m.npcArchetype;
  out << " system=" << m.systemId << " arch=" << a.loadout << "," << a.ship_archetype << "," << a.pilot << ","
      << a.state_graph << "," << a.level << "," << a.npc_class << " enemy=" << m.enemyFaction
      << " triggered=" << m.triggered << " trigger=" << m.triggerDistance << " ships=" << m.npcsPerWave
      << " spawned=" << m.wavesSpawned << " waves=" << m.waves << " reward=" << m.reward
      << " from=" << m.offeringBaseId;
  return out.str();
}

}  // namespace

std::vector<std::string> describeOffers(const std::vector<TradeMission>& trade,
                                        const std::vector<PveMission>& pve) {
  std::vector<std::string> lines;
  for (const TradeMission& m : trade) lines.push_back(describe(m));
  for (const PveMission& m : pve) lines.push_back(describe(m));
  return lines;
}

}  // namespace bench
