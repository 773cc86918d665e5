/*
 * Packs two route points into the fixed-size block that the server's best-path call takes, and
 * unpacks such a block again. requestBestPath encodes and sends in one step, while encoder and
 * decoder share the offsets below and so must change together.
 */
#include "navigation/best_path.h"

#include "util/coding.h"

namespace {

// The second point starts at 12 + 20 = 32 and ends at 52, exactly kBestPathSize; a larger value
// here would make the encoder write past the array.
constexpr std::size_t kFirstPointOffset = 12;
constexpr std::size_t kPointSize = 20;  // position, object ID, system ID

}  // namespace

BestPathBlock encodeBestPath(const RoutePoint& start, const RoutePoint& target) {
  // The zero fill matters for bytes 8 to 11, which no later line writes.
  BestPathBlock block{};
  encodeFixed32(block.data(), 1);
  encodeFixed32(block.data() + 4, 2);
  const RoutePoint* points[2] = {&start, &target};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t base = kFirstPointOffset + i * kPointSize;
    encodeFloat32(block.data() + base, points[i]->position.x);
    encodeFloat32(block.data() + base + 4, points[i]->position.y);
    encodeFloat32(block.data() + base + 8, points[i]->position.z);
    encodeFixed32(block.data() + base + 12, 0);
    encodeFixed32(block.data() + base + 16, points[i]->systemID);
  }
  return block;
}

std::optional<std::array<RoutePoint, 2>> decodeBestPath(const unsigned char* data, std::size_t size) {
  // The size is tested first, so the header reads cannot run past a short block.
  if (size != kBestPathSize || decodeFixed32(data) != 1 || decodeFixed32(data + 4) != 2) return std::nullopt;
  std::array<RoutePoint, 2> points;
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t base = kFirstPointOffset + i * kPointSize;
    points[i].position = {decodeFloat32(data + base), decodeFloat32(data + base + 4),
                          decodeFloat32(data + base + 8)};
    // The object ID at base + 12 is skipped: a value other than 0 there is neither rejected nor
    // returned.
    points[i].systemID = decodeFixed32(data + base + 16);
  }
  return points;
}

void requestBestPath(uint clientID, const RoutePoint& start, const RoutePoint& target) {
  BestPathBlock block = encodeBestPath(start, target);
  Server.RequestBestPath(clientID, block.data(), static_cast<int>(block.size()));
}
