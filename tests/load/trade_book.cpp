/*
 * Keeps a signed sum per character file that a completion tests and then erases, so the next
 * mission starts from zero.
 */
#include "trade_book.h"

#include "platform/game.h"

void TradeBook::trade(const std::string& charfile, const TradeMission& mission, uint baseID, uint goodID,
                      int count, bool completed) {
  const bool counts = !isEmpty(mission) && baseID == mission.destinationBaseId &&
                      goodID == CreateID(mission.good.nickname.c_str());
  long long& brought = brought_[charfile];
  // Selling 10, buying them back and selling them again leaves 10, not 20.
  if (counts) brought += count;
  if (!completed) return;
  ++completions_;
  // The completing sale is already in the sum.
  if (!counts || brought < mission.amount) {
    ++unearned_;
    if (violations_.size() < 10)
      violations_.push_back(charfile + " completed a mission of " + std::to_string(mission.amount) + " " +
                            mission.good.nickname + " with " + std::to_string(counts ? brought : 0) +
                            " brought in");
  }
  brought_.erase(charfile);
}
