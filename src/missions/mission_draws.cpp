#include "missions/mission_draws.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "gamedata/universe.h"
#include "platform/os.h"
#include "util/seed_buffer.h"

LazyMt19937 newMissionGenerator() {
  return LazyMt19937(nextSeed());
}

int drawWeighted(const std::vector<int>& values, const std::vector<int>& weights) {
  LazyMt19937 generator = newMissionGenerator();
  std::discrete_distribution<std::size_t> distribution(weights.begin(), weights.end());
  return values.at(distribution(generator));
}

namespace {

// The grid coordinate for one generator output: -2, -1, 0 or +1 times step,
// computed as the game computes it, in 32-bit floats.
float gridCoordinate(uint32_t draw, float step) {
  return static_cast<float>(static_cast<int>(draw % 4) + 3) * step - 5.0f * step;
}

// The squared distance in x and z from the point to the nearest object.
float nearestObjectSquared(float x, float z, const std::vector<SystemObjectDef>& objects) {
  float nearest = std::numeric_limits<float>::infinity();
  for (const SystemObjectDef& object : objects) {
    const float dx = x - object.pos.x;
    const float dz = z - object.pos.z;
    const float squared = dx * dx + dz * dz;
    if (squared < nearest) nearest = squared;
  }
  return nearest;
}

}  // namespace

Vector randomEncounterPosition(uint systemID, float minDistance) {
  srand(static_cast<unsigned>(os::now()));
  float scale = 1.0f;
  if (auto system = systemById.find(systemID); system != systemById.end() && system->second.NavMapScale > 0)
    scale = system->second.NavMapScale;
  const float step = 34000.0f / scale;
  LazyMt19937 generator = newMissionGenerator();

  const auto objects = objectsBySystem.find(systemID);
  if (objects == objectsBySystem.end() || objects->second.empty()) {
    const float x = gridCoordinate(generator(), step);
    const float z = gridCoordinate(generator(), step);
    return {x, 0, z};
  }

  // The nearest-object distance of each of the 16 points, measured once, so
  // that the draws below cost nothing more and end even when no point is free.
  std::array<float, 16> nearest{};
  std::size_t farthest = 0;
  for (uint32_t i = 0; i < 16; ++i) {
    nearest[i] =
        nearestObjectSquared(gridCoordinate(i / 4, step), gridCoordinate(i % 4, step), objects->second);
    if (nearest[i] > nearest[farthest]) farthest = i;
  }
  const float minSquared = minDistance * minDistance;
  if (nearest[farthest] >= minSquared) {
    // Some point is free: draw until a free one comes up. The bound is never
    // reached in practice ((15/16)^4096 for the worst case of one free point).
    for (int draw = 0; draw < 4096; ++draw) {
      const uint32_t r1 = generator() % 4;
      const uint32_t r2 = generator() % 4;
      if (nearest[r1 * 4 + r2] >= minSquared) return {gridCoordinate(r1, step), 0, gridCoordinate(r2, step)};
    }
  }
  return {gridCoordinate(static_cast<uint32_t>(farthest / 4), step), 0,
          gridCoordinate(static_cast<uint32_t>(farthest % 4), step)};
}
