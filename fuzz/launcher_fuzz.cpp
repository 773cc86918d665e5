// The launcher channel: arbitrary chat messages of any size to any recipient,
// from connected senders (docked, in space, choosing a character) and from
// IDs without a client, mixed with acknowledgements, time passing and flying.
// Whatever arrives, the plugin consumes exactly the messages to its two
// channels from valid senders.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "fuzz_input.h"
#include "fuzz_server.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

constexpr uint kLauncherChannel = 0x20000;
constexpr uint kLauncherAckChannel = 0x20001;
constexpr int kMaxActions = 64;

const uint kSenders[] = {fuzz::kDocked, fuzz::kInSpace, fuzz::kTarget, fuzz::kChoosing, fuzz::kUnconnected, 0,
                         250,           0xFFFFFFFFu};

uint recipient(fuzz::Input& in) {
  switch (in.byte() % 6) {
    case 0:
    case 1:
    case 2:
      return kLauncherChannel;
    case 3:
      return kLauncherAckChannel;
    case 4:
      return 0x10001;  // the system chat
    default: {
      uint id = 0;
      for (int i = 0; i < 4; ++i) id = (id << 8) | in.byte();
      return id;
    }
  }
}

// True for the request kinds of the launcher (byte 0 of a request).
bool listedKind(char kind) {
  return std::string_view("46MVcwxz").find(kind) != std::string_view::npos;
}

// The acknowledgements the plugin sent to `client` from transcript index `from` on.
std::size_t acknowledgements(uint client, std::size_t from) {
  return sim::transcript().eventsFrom(from, "ack " + std::to_string(client)).size();
}

// One chat message, raised as the host raises callback 1, from an exact-size
// buffer so that any read past the message is caught. The plugin consumes
// exactly the messages of valid senders to its two channels and acknowledges
// each request of a listed kind once.
void submit(uint sender, uint to, const std::string& bytes, bool nullWhenEmpty) {
  std::unique_ptr<char[]> buffer(new char[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  const void* data = bytes.empty() && nullWhenEmpty ? nullptr : buffer.get();
  // A cast member may have been disconnected by an earlier message (a launcher of another version).
  const bool validSender = sim::connectedClient(sender) != nullptr;
  const std::size_t from = sim::transcript().size();
  const bool consumed = sim::pluginHost().raise<void (*)(uint, unsigned long, const void*, uint, int)>(
      PLUGIN_HkIServerImpl_SubmitChat, sender, static_cast<unsigned long>(bytes.size()), data, to, 0);
  const bool wanted = validSender && (to == kLauncherChannel || to == kLauncherAckChannel);
  if (consumed != wanted) std::abort();
  const bool request = validSender && to == kLauncherChannel && !bytes.empty() && listedKind(bytes[0]);
  if (validSender && acknowledgements(sender, from) != (request ? 1u : 0u)) std::abort();
  sim::runDeferred();
}

void move(fuzz::Input& in) {
  const uint who = fuzz::kDocked + in.byte() % 3;
  try {
    switch (in.byte() % 4) {
      case 0:
        sim::launch(who);
        break;
      case 1:
        sim::dock(who, in.byte() % 2 ? "Li01_01_Base" : "Li01_02_Base");
        break;
      case 2:
        sim::fly(who, Vector{static_cast<float>(static_cast<int8_t>(in.byte())) * 100.0f, 0.0f,
                             static_cast<float>(static_cast<int8_t>(in.byte())) * 100.0f});
        break;
      default:
        sim::setTarget(who, sim::world().clients[fuzz::kDocked + in.byte() % 3].shipID);
        break;
    }
  } catch (const sim::ActionError&) {
    // Not possible in the player's state: the server refuses before any callback.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startOnce();
  fuzz::freshWorld();
  fuzz::Input in(data, size);
  for (int action = 0; action < kMaxActions && !in.empty(); ++action) {
    const uint8_t op = in.byte();
    switch (op % 8) {
      case 5:
        sim::advanceTime(100u * (in.byte() % 64));
        break;
      case 6:
        move(in);
        break;
      case 7:
        if (sim::connectedClient(kSenders[op / 8 % 4])) sim::launcherAck(kSenders[op / 8 % 4], in.byte());
        break;
      default: {
        const uint sender = kSenders[op / 8 % std::size(kSenders)];
        const uint to = recipient(in);
        submit(sender, to, in.sizedBytes(), op & 0x80);
        break;
      }
    }
    sim::transcript().clear();
  }
  fuzz::failOnUnexpectedError();
  return 0;
}
