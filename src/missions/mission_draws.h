// The random draws of mission generation: a fresh Mersenne Twister per
// operation, weighted choices, and the points where encounters take place.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/game.h"

// An MT19937 seeded with one value of the system's random source.
std::mt19937 newMissionGenerator();

// A uniform whole number in [low, high], unbiased.
int uniformInt(std::mt19937& generator, int low, int high);

// A uniform real in [0, 1) from 53 random bits; never 1.
double uniformUnit(std::mt19937& generator);

// One of `values`, with probability proportional to the weight of the same
// index; draws from a generator of its own.
int drawWeighted(const std::vector<int>& values, const std::vector<int>& weights);

// A point (k * step, 0, m * step), k and m in -2..1, step = 34000 / NavMapScale,
// at least `minDistance` (in x and z) from every object of the system. When no
// grid point is that far from all objects, the point farthest from its nearest
// object. Reseeds the runtime's rand() with the clock.
Vector randomEncounterPosition(uint systemID, float minDistance);
