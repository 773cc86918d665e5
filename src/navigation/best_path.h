// The game's best-path request: a route of two points that the client's
// navigation map then shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/game.h"

// The request block handed to IServerImpl::RequestBestPath.
inline constexpr std::size_t kBestPathSize = 52;
using BestPathBlock = std::array<unsigned char, kBestPathSize>;

// One end of a route.
struct RoutePoint {
  Vector position;
  uint systemID = 0;
};

// Byte layout, little-endian: 0 = 1; 4 = 2 (points); 8..11 = 0; then per
// point 12 bytes position, 4 bytes object ID (0), 4 bytes system ID, the
// first point at offset 12, the second at offset 32.
BestPathBlock encodeBestPath(const RoutePoint& start, const RoutePoint& target);
// The two points of a block; nothing for a block of another size or header.
std::optional<std::array<RoutePoint, 2>> decodeBestPath(const unsigned char* data, std::size_t size);

// Sends the route from `start` to `target` to a client.
void requestBestPath(uint clientID, const RoutePoint& start, const RoutePoint& target);
