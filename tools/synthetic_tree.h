// Writes a synthetic game install tree of any size in the game's text formats:
// systems with their files and jump links (and the shortest paths between
// every two), bases with dock objects and markets, commodities and goods,
// factions with feelings and NPC ships. For benchmarks and load tests.
#pragma once

#include <cstdint>
#include <filesystem>

namespace tools {

struct TreeSize {
  int systems = 200;
  int links = 600;  // at least systems - 1: a spanning tree keeps every system reachable
  int bases = 1500;
  int objects = 20000;  // at least the dock objects and the two gates of every link
  int commodities = 300;
  int markets = 1500;  // at most one per base
  int goodsPerMarket = 12;
  int factions = 60;  // at least 6
  int npcShips = 2000;
  uint32_t seed = 1;
};

// Writes the tree under `root` (root/EXE and root/DATA), replacing files of
// the same names. Throws std::invalid_argument for sizes it cannot meet.
void writeSyntheticTree(const std::filesystem::path& root, const TreeSize& size);

}  // namespace tools
