// The settings files: config.cfg or npc.cfg replaced by the fuzzer's bytes
// (text or binary INI), the settings loaded as the host asks for them
// (callback 191), and an NPC spawned from every definition the file gave.
// The process never reaches the network (network_guard.cpp): every database
// host the file names refuses the connection.
#include <cstdint>
#include <string>

#include "frame/plugin_reset.h"
#include "fuzz_input.h"
#include "fuzz_server.h"
#include "game/world.h"
#include "npc/npc_config.h"
#include "npc/npc_spawn.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

constexpr const char* kConfig = "EXE/flhook_plugins/VEXA/config.cfg";
constexpr const char* kNpcFile = "EXE/flhook_plugins/VEXA/npc.cfg";
constexpr std::size_t kSpawnLimit = 16;

void spawnEveryDefinition() {
  const uint system = sim::world().clients[fuzz::kInSpace].systemID;
  std::size_t spawned = 0;
  for (const auto& [name, definition] : npcDefByName) {
    if (++spawned > kSpawnLimit) break;
    NpcSpawnRequest request;
    request.npcName = name;
    request.owner = "fuzz";
    spawnNpc(system, false, std::move(request));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startOnce();
  static const std::string validConfig = fuzz::readTreeFile(kConfig);
  static const std::string validNpcFile = fuzz::readTreeFile(kNpcFile);
  fuzz::Input in(data, size);
  const bool npcFile = in.byte() & 1;
  fuzz::writeTreeFile(npcFile ? kNpcFile : kConfig, in.rest());

  // Every load starts from the plugin as before its first settings load.
  resetPluginKeepingGameData();
  sim::reloadSettings();
  spawnEveryDefinition();
  resetPluginRegistries();
  fuzz::clearSpace();

  fuzz::writeTreeFile(npcFile ? kNpcFile : kConfig, npcFile ? validNpcFile : validConfig);
  sim::transcript().clear();
  fuzz::failOnUnexpectedError();
  return 0;
}
