// The random draws of mission generation: a fresh Mersenne Twister per
// operation, weighted choices, and the points where encounters take place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/game.h"
#include "util/lazy_mt19937.h"

// An MT19937 (the lazy one: the same outputs as std::mt19937) seeded with one
// value of the system's random source.
LazyMt19937 newMissionGenerator();

// A uniform whole number in [low, high], unbiased.
template <std::uniform_random_bit_generator Generator>
int uniformInt(Generator& generator, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(generator);
}

// A uniform real in [0, 1) from 53 random bits of two outputs; never 1.
template <std::uniform_random_bit_generator Generator>
double uniformUnit(Generator& generator) {
  const uint64_t high = static_cast<uint64_t>(generator()) >> 5;  // 27 bits
  const uint64_t low = static_cast<uint64_t>(generator()) >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) / static_cast<double>(uint64_t{1} << 53);
}

// One of `values`, with probability proportional to the weight of the same
// index; draws from a generator of its own.
int drawWeighted(const std::vector<int>& values, const std::vector<int>& weights);

// A point (k * step, 0, m * step), k and m in -2..1, step = 34000 / NavMapScale,
// at least `minDistance` (in x and z) from every object of the system. When no
// grid point is that far from all objects, the point farthest from its nearest
// object. Reseeds the runtime's rand() with the clock.
Vector randomEncounterPosition(uint systemID, float minDistance);

// A system's encounter grid with each point's distance to the nearest object,
// measured once for several draws within one callback.
class EncounterGrid {
 public:
  EncounterGrid(uint systemID, float minDistance);

  // One point as randomEncounterPosition(systemID, minDistance) draws it.
  Vector draw() const;

 private:
  float minSquared_;
  float step_ = 34000.0f;
  bool hasObjects_ = false;
  std::array<float, 16> nearest_{};  // squared, of point k * 4 + m
  std::size_t farthest_ = 0;         // the point farthest from its nearest object
};
