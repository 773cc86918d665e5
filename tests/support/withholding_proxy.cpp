/*
 * Cuts each client's byte stream into packets and decides, one packet at a time, what travels on
 * to the server. The forwarding proxy's thread makes one Filter per connection and hands it every
 * chunk read from that client. All filters share the owner's mode and counters, which are atomic
 * because another thread may set and read them meanwhile.
 */
#include "support/withholding_proxy.h"

#include <cctype>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kHeader = 4;  // payload length (3 bytes, little-endian), sequence number
constexpr unsigned char kComQuery = 0x03;

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// One connection's client stream, cut into packets: whole packets are
// forwarded, the watched query is counted and treated as the proxy says.
class QueryWithholdingProxy::Filter final : public testing_support::ClientFilter {
 public:
  explicit Filter(QueryWithholdingProxy& owner) : owner_(owner) {}

  std::string pass(std::string_view bytes, bool& end) override {
    pending_.append(bytes);
    std::string forward;
    std::size_t at = 0;
    while (pending_.size() - at >= kHeader) {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pending_[at + i]); };
      const std::size_t length = byte(0) | byte(1) << 8 | byte(2) << 16;
      // A header of 07 00 00 00 announces 7 more bytes; until all 11 are there, the packet stays
      // in `pending_` and nothing of it is forwarded.
      if (pending_.size() - at < kHeader + length) break;
      const std::string_view packet(pending_.data() + at, kHeader + length);
      at += packet.size();
      if (!isWatched(packet)) {
        forward.append(packet);
        continue;
      }
      const Withhold how = owner_.how_;
      if (how == Withhold::no || how == Withhold::answerLostOnce || how == Withhold::answerLostEvery) {
        // A query whose answer is lost counts as forwarded here and as withheld below.
        ++owner_.forwarded_;
        forward.append(packet);
        if (how == Withhold::no) continue;
        // With every_ = 3 the count goes 1, 2, 3: the first two queries pass, the third is not
        // below 3 and loses its answer.
        if (how == Withhold::answerLostEvery && ++owner_.sinceLost_ < owner_.every_) continue;
        // The server gets the query; the client never hears of it.
        ++owner_.withheld_;
        if (how == Withhold::answerLostOnce) owner_.how_ = Withhold::no;
        owner_.sinceLost_ = 0;
        end = true;
        break;
      }
      ++owner_.withheld_;
      if (how == Withhold::closing) {
        end = true;
        break;
      }
    }
    // Only after the loop, because `packet` is a view into `pending_`.
    pending_.erase(0, at);
    return forward;
  }

 private:
  bool isWatched(std::string_view packet) const {
    // The size check comes first: a packet with an empty payload has no byte 4 to read.
    return packet.size() > kHeader && packet[3] == 0 && static_cast<unsigned char>(packet[4]) == kComQuery &&
           equalIgnoringCase(packet.substr(kHeader + 1), owner_.watched_);
  }

  QueryWithholdingProxy& owner_;
  std::string pending_;  // the bytes of a packet not yet complete
};

// The forwarding proxy parses its host as a numeric IPv4 address, so the name "localhost" is
// replaced here.
QueryWithholdingProxy::QueryWithholdingProxy(const sim::DbSettings& server, std::string watched)
    : watched_(std::move(watched)),
      proxy_(server.host == "localhost" ? "127.0.0.1" : server.host,
             static_cast<uint16_t>(std::stoi(server.port)), {},
             [this] { return std::make_unique<Filter>(*this); }) {}
