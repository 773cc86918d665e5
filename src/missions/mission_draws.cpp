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

EncounterGrid::EncounterGrid(uint systemID, float minDistance) : minSquared_(minDistance * minDistance) {
  float scale = 1.0f;
  if (auto system = systemById.find(systemID); system != systemById.end() && system->second.NavMapScale > 0)
    scale = system->second.NavMapScale;
  step_ = 34000.0f / scale;

  const auto objects = objectsBySystem.find(systemID);
  hasObjects_ = objects != objectsBySystem.end() && !objects->second.empty();
  if (!hasObjects_) return;
  for (uint32_t i = 0; i < 16; ++i) {
    nearest_[i] =
        nearestObjectSquared(gridCoordinate(i / 4, step_), gridCoordinate(i % 4, step_), objects->second);
    if (nearest_[i] > nearest_[farthest_]) farthest_ = i;
  }
}

Vector EncounterGrid::draw() const {
  srand(static_cast<unsigned>(os::now()));
  LazyMt19937 generator = newMissionGenerator();
  if (!hasObjects_) {
    const float x = gridCoordinate(generator(), step_);
    const float z = gridCoordinate(generator(), step_);
    return {x, 0, z};
  }
  if (nearest_[farthest_] >= minSquared_) {
    // Some point is free: draw until a free one comes up. The bound is never
    // reached in practice ((15/16)^4096 for the worst case of one free point).
    for (int draw = 0; draw < 4096; ++draw) {
      const uint32_t r1 = generator() % 4;
      const uint32_t r2 = generator() % 4;
      if (nearest_[r1 * 4 + r2] >= minSquared_)
        return {gridCoordinate(r1, step_), 0, gridCoordinate(r2, step_)};
    }
  }
  return {gridCoordinate(static_cast<uint32_t>(farthest_ / 4), step_), 0,
          gridCoordinate(static_cast<uint32_t>(farthest_ % 4), step_)};
}

Vector randomEncounterPosition(uint systemID, float minDistance) {
  return EncounterGrid(systemID, minDistance).draw();
}
