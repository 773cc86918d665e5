#include "navigation/best_path.h"

#include <cstring>

namespace {

constexpr std::size_t kFirstPointOffset = 12;
constexpr std::size_t kPointSize = 20;  // position, object ID, system ID

void putWord(BestPathBlock& block, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t getWord(const unsigned char* data, std::size_t offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(data[offset + i]) << (8 * i);
  return value;
}

void putFloat(BestPathBlock& block, std::size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  putWord(block, offset, bits);
}

float getFloat(const unsigned char* data, std::size_t offset) {
  const uint32_t bits = getWord(data, offset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

BestPathBlock encodeBestPath(const RoutePoint& start, const RoutePoint& target) {
  BestPathBlock block{};
  putWord(block, 0, 1);
  putWord(block, 4, 2);
  const RoutePoint* points[2] = {&start, &target};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t base = kFirstPointOffset + i * kPointSize;
    putFloat(block, base, points[i]->position.x);
    putFloat(block, base + 4, points[i]->position.y);
    putFloat(block, base + 8, points[i]->position.z);
    putWord(block, base + 12, 0);
    putWord(block, base + 16, points[i]->systemID);
  }
  return block;
}

std::optional<std::array<RoutePoint, 2>> decodeBestPath(const unsigned char* data, std::size_t size) {
  if (size != kBestPathSize || getWord(data, 0) != 1 || getWord(data, 4) != 2) return std::nullopt;
  std::array<RoutePoint, 2> points;
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t base = kFirstPointOffset + i * kPointSize;
    points[i].position = {getFloat(data, base), getFloat(data, base + 4), getFloat(data, base + 8)};
    points[i].systemID = getWord(data, base + 16);
  }
  return points;
}

void requestBestPath(uint clientID, const RoutePoint& start, const RoutePoint& target) {
  BestPathBlock block = encodeBestPath(start, target);
  Server.RequestBestPath(clientID, block.data(), static_cast<int>(block.size()));
}
