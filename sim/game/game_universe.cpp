// The universe as the game server holds it, and the route request.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/game.h"

IServerImpl Server;

namespace Universe {

// The base record keeps ownership of the returned object; an unknown ID gives nullptr.
const IBase* get_base(uint baseID) {
  const sim::BaseRecord* base = sim::baseByID(baseID);
  return base ? base->info.get() : nullptr;
}

uint get_system_id(const char* nickname) {
  const sim::SystemRecord* system = nickname ? sim::systemByNickname(nickname) : nullptr;
  return system ? system->info->id : 0;
}

const ISystem* GetFirstSystem() {
  // The cursor belongs to the world, so there is one walk at a time: starting a second one inside
  // a loop over the systems moves the outer loop as well.
  sim::world().systemCursor = 0;
  return GetNextSystem();
}

const ISystem* GetNextSystem() {
  auto& w = sim::world();
  // The cursor stays at the end, so further calls keep giving nullptr until GetFirstSystem rewinds
  // it.
  if (w.systemCursor >= w.systems.size()) return nullptr;
  return w.systems[w.systemCursor++].info.get();
}

}  // namespace Universe

int pub::GetSystemNickname(char* buffer, uint bufferSize, const uint& systemID) {
  const sim::SystemRecord* system = sim::systemByID(systemID);
  if (!system || !buffer || bufferSize == 0) return 1;
  const std::string& nickname = system->info->nickname;
  // Leaves room for the closing zero and cuts a longer nickname: with bufferSize 4, "Li01" becomes
  // "Li0" and the result is still 0.
  const std::size_t n = std::min<std::size_t>(nickname.size(), bufferSize - 1);
  std::memcpy(buffer, nickname.data(), n);
  buffer[n] = '\0';
  return 0;
}

namespace {

// Copies the bytes because a field in a raw block need not be aligned for its type; real() does
// the same for floats.
uint32_t word(const unsigned char* data, int offset) {
  uint32_t value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

float real(const unsigned char* data, int offset) {
  float value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

// "flag 1, 2 points: (x, y, z) object 0 in Li01; ..." for a block laid out as
// the header (flag, count, one byte and three zero bytes) and 20-byte points.
std::string decodeRoute(const unsigned char* data, int size) {
  if (size < 12) return "short block: " + sim::hexBytes(data, size);
  const uint32_t count = word(data, 4);
  std::string text = "flag " + std::to_string(word(data, 0)) + ", " + std::to_string(count) + " points:";
  // The count comes from the block itself and may promise more than the block holds, so the size
  // limits the loop too. With size 52 and count 3, two points fit (12 + 2 * 20); the text says 3
  // points and lists two.
  for (uint32_t i = 0; i < count && 12 + 20 * static_cast<int>(i) + 20 <= size; ++i) {
    const int at = 12 + 20 * static_cast<int>(i);
    text += (i ? "; (" : " (") + sim::number(real(data, at)) + ", " + sim::number(real(data, at + 4)) + ", " +
            sim::number(real(data, at + 8)) + ") object " + std::to_string(word(data, at + 12)) + " in " +
            sim::systemName(word(data, at + 16));
  }
  return text;
}

}  // namespace

void IServerImpl::RequestBestPath(uint clientID, unsigned char* data, int size) {
  // The bytes are copied, so the record does not depend on the caller's buffer. A negative size
  // gives an empty copy.
  sim::RouteRequest request{clientID, std::vector<unsigned char>(data, data + std::max(size, 0))};
  sim::Event event;
  event.tag = "route " + std::to_string(clientID);
  event.client = clientID;
  event.text = decodeRoute(data, size);
  // Must come before the push_back below, which moves the request and its bytes away.
  event.bytes = request.bytes;
  sim::world().routes.push_back(std::move(request));
  sim::transcript().add(std::move(event));
}
