// The boards of the tree: one first dock at every base with fixed random
// sources, summarised as offers per base, trade rewards by jump count and the
// PvE draws that found no enemy (and so made no offer).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace check {

struct BaseBoard {
  std::string base;
  std::string system;
  int tradeOffers = 0;
  int pveOffers = 0;
  int pveNotMade = 0;  // draws of the board that found no enemy
};

struct BoardSummary {
  std::vector<BaseBoard> bases;                    // in the order of the bases' nicknames
  std::map<int, std::vector<int>> rewardsByJumps;  // jumps -> trade rewards, sorted
  int pveDraws = 0;
  int pveNotMade = 0;
};

// What the report says of offers without a route (0 jumps), which pay nothing.
inline const char* const kPayNothing = "no route: these offers pay nothing";

// The median of sorted rewards (of an even count, the mean of the middle two,
// rounded down); the text and the page both show this one.
int medianReward(const std::vector<int>& sorted);

// True for offers of 0 jumps that all pay nothing.
bool paysNothing(int jumps, const std::vector<int>& sorted);

// Docks one character at every base of the catalogue, each dock the first,
// the random sources fixed per base. Needs the world and the catalogue loaded.
BoardSummary playFirstDocks();

// The summary as text lines: one per base, one per jump count (the offers of
// 0 jumps marked as paying nothing), and the count of PvE draws that made no
// offer.
std::vector<std::string> summaryLines(const BoardSummary& summary);

}  // namespace check
