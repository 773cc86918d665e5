#include "support/command_counting_proxy.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kHeader = 4;  // payload length (3 bytes, little-endian), sequence number

// The commands of the MySQL protocol that the counts tell apart.
constexpr unsigned char kComQuit = 0x01;
constexpr unsigned char kComQuery = 0x03;
constexpr unsigned char kComStmtPrepare = 0x16;
constexpr unsigned char kComStmtExecute = 0x17;
constexpr unsigned char kComStmtSendLongData = 0x18;
constexpr unsigned char kComStmtClose = 0x19;

// True for the commands the server sends no answer to.
bool unanswered(unsigned char command) {
  return command == kComQuit || command == kComStmtSendLongData || command == kComStmtClose;
}

// Cuts a stream into MySQL packets: `take` gets each whole packet's sequence
// number and payload; what is left waits in `pending` for more bytes.
template <typename Take>
void eachPacket(std::string& pending, std::string_view bytes, Take&& take) {
  pending.append(bytes);
  std::size_t at = 0;
  while (pending.size() - at >= kHeader) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pending[at + i]); };
    const std::size_t length = byte(0) | byte(1) << 8 | byte(2) << 16;
    if (pending.size() - at < kHeader + length) break;
    take(byte(3), std::string_view(pending).substr(at + kHeader, length));
    at += kHeader + length;
  }
  pending.erase(0, at);
}

// The statement number at bytes 1 to 4 of a payload (little-endian).
uint32_t statementId(std::string_view payload) {
  uint32_t id = 0;
  for (std::size_t i = 4; i >= 1; --i) id = id << 8 | static_cast<unsigned char>(payload[i]);
  return id;
}

}  // namespace

// One connection's streams, cut into packets: every packet is forwarded as it
// is; a command packet of the client (sequence number 0) is counted. The
// server's answer to a prepare tells the number its executions name.
class CommandCountingProxy::Filter final : public testing_support::ClientFilter {
 public:
  explicit Filter(CommandCountingProxy& owner) : owner_(owner) {
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    ++owner_.counts_.connections;
  }

  std::string pass(std::string_view bytes, bool&) override {
    eachPacket(fromClient_, bytes, [&](unsigned char sequence, std::string_view payload) {
      if (sequence == 0 && !payload.empty()) count(payload);
    });
    return std::string(bytes);
  }

  void answered(std::string_view bytes) override {
    eachPacket(fromServer_, bytes, [&](unsigned char sequence, std::string_view payload) {
      // The first packet of the answer: OK (0x00) with the statement's number.
      if (sequence != 1 || !preparing_) return;
      if (payload.size() >= 5 && payload[0] == 0) prepared_[statementId(payload)] = *preparing_;
      preparing_.reset();
    });
  }

 private:
  void count(std::string_view payload) {
    const unsigned char command = static_cast<unsigned char>(payload[0]);
    preparing_.reset();
    if (command == kComStmtPrepare) preparing_ = std::string(payload.substr(1));
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    CommandCounts& counts = owner_.counts_;
    if (!unanswered(command)) ++counts.roundTrips;
    if (command == kComStmtPrepare) ++counts.prepares;
    if (command == kComQuery) {
      ++counts.statements;
      counts.texts.emplace_back(payload.substr(1));
    }
    if (command == kComStmtExecute && payload.size() >= 5) {
      ++counts.statements;
      const auto found = prepared_.find(statementId(payload));
      counts.texts.push_back(found != prepared_.end() ? found->second : "(a statement prepared unseen)");
    }
  }

  CommandCountingProxy& owner_;
  std::string fromClient_;  // the bytes of a packet not yet complete, each way
  std::string fromServer_;
  std::optional<std::string> preparing_;      // the prepare waiting for its answer
  std::map<uint32_t, std::string> prepared_;  // the texts of the connection's statements by number
};

CommandCountingProxy::CommandCountingProxy(const sim::DbSettings& server, std::chrono::microseconds delay)
    : proxy_(server.host == "localhost" ? "127.0.0.1" : server.host,
             static_cast<uint16_t>(std::stoi(server.port)), delay,
             [this] { return std::make_unique<Filter>(*this); }) {}

CommandCounts CommandCountingProxy::counts() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void CommandCountingProxy::reset() {
  const std::lock_guard<std::mutex> lock(mutex_);
  counts_ = CommandCounts{};
}

std::string describeCounts(const CommandCounts& counts) {
  std::string text = std::to_string(counts.statements) + " statements, " + std::to_string(counts.prepares) +
                     " prepares, " + std::to_string(counts.roundTrips) + " round trips on " +
                     std::to_string(counts.connections) + " connections\n";
  std::map<std::string, int> often;
  for (const std::string& sent : counts.texts) ++often[sent];
  std::vector<std::pair<std::string, int>> sorted(often.begin(), often.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [sent, times] : sorted)
    text += "  " + std::to_string(times) + "x " + sent.substr(0, 160) + "\n";
  return text;
}
