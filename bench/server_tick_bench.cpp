// Server tick: the three timers (group waypoints, launcher message expiry, PvE
// waves) on a full server — 249 players in space, 100 of them in groups with
// waypoints, 5,000 live NPC ships, 100 triggered PvE missions and 50 pending
// launcher messages — against a floor that only walks the server's ships once,
// the least any tick that looks after its NPC ships has to do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "channel/client_channel.h"
#include "channel/layout.h"
#include "common/player.h"
#include "frame/timers.h"
#include "game/world.h"
#include "large_tree.h"
#include "missions/mission_state.h"
#include "missions/pve_waves.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

constexpr uint kPlayers = 249;
constexpr uint kGroupedPlayers = 100;  // clients 1..100, in groups of four
constexpr uint kGroupSize = 4;
constexpr uint kFirstHolder = 101;  // clients 101..200 hold a triggered PvE mission
constexpr uint kHolders = 100;
constexpr int kWaveShipsPerMission = 5;
constexpr std::size_t kNpcShips = 5000;
constexpr uint kPendingMessages = 50;
constexpr int32_t kAreaTaxRefusal = 53;

std::wstring pilotName(uint client) {
  return L"Pilot" + std::to_wstring(client);
}

// Every player launched from a base of his own system (spread over all systems).
void launchPlayers() {
  sim::World& world = sim::world();
  for (uint client = 1; client <= kPlayers; ++client) {
    world.startBase = world.bases[(client - 1) % world.systems.size()].info->nickname;
    sim::login(client, "account" + std::to_string(client));
    sim::createCharacter(client, pilotName(client), "PLAYER_PVE");
    sim::selectCharacter(client, pilotName(client));
    sim::launch(client);
  }
}

void groupWithWaypoints() {
  for (uint first = 1; first <= kGroupedPlayers; first += kGroupSize) {
    std::vector<uint> members;
    for (uint client = first; client < first + kGroupSize; ++client) members.push_back(client);
    sim::formGroup(members);
  }
  for (uint client = 1; client <= kGroupedPlayers; ++client) {
    const sim::ClientState& c = *sim::client(client);
    const float x = static_cast<float>(client) * 100.0f;
    setClientWaypoints(client, {{{x, 0, 2500.0f}, c.systemID}, {{x, 0, -2500.0f}, c.systemID}},
                       pilotName(client));
  }
}

// A triggered mission whose first wave is still alive beside its holder, so
// that each tick looks at it and neither spawns nor completes.
void triggerMissions() {
  for (uint client = kFirstHolder; client < kFirstHolder + kHolders; ++client) {
    const sim::ClientState& c = *sim::client(client);
    const sim::ShipState& ship = *sim::ship(c.shipID);
    const std::string charfile = activeCharacterFile(client);
    PveMission& mission = missionsFor(charfile).activePve;
    mission.holderName = pilotName(client);
    mission.kind = "KILL";
    mission.position = ship.position;
    mission.systemId = c.systemID;
    mission.npcArchetype =
        NpcShipArch{"gen_ship_1_loadout", "gen_ship_arch_0", "pilot_d1", "FIGHTER", "d1", ""};
    mission.enemyFaction = "gen_f01_grp";
    mission.triggered = true;
    mission.npcsPerWave = kWaveShipsPerMission;
    mission.wavesSpawned = 1;
    mission.waves = 3;
    mission.reward = 300000;
    mission.waveTag = client;  // its own wave's tag, as the wave's spawn gives one
    for (int i = 0; i < kWaveShipsPerMission; ++i) {
      const Vector at{ship.position.x + 600.0f * static_cast<float>(i + 1), ship.position.y, ship.position.z};
      const uint id = sim::placeNpc(c.systemID, at, mission.enemyFaction);
      npcStates[id] = {id, true, charfile, c.systemID, mission.waveTag};
    }
  }
}

// The other NPC ships the plugin spawned, spread over all systems.
void placeOtherNpcs() {
  const sim::World& world = sim::world();
  for (std::size_t i = kHolders * kWaveShipsPerMission; i < kNpcShips; ++i) {
    const uint system = world.systems[i % world.systems.size()].info->id;
    const uint id = sim::placeNpc(system, {static_cast<float>(i), 0, 0}, "gen_f02_grp");
    npcStates[id] = {id, false, "", system};
  }
}

void setUpServer() {
  bench::loadLargeTree();
  launchPlayers();
  groupWithWaypoints();
  triggerMissions();
  placeOtherNpcs();
  for (uint client = 1; client <= kPendingMessages; ++client) registerPendingMessage(client, kAreaTaxRefusal);
  sim::transcript().clear();
  std::fprintf(stderr, "server tick: %zu ships (%zu NPC), %zu waypoints, %zu pending messages\n",
               sim::world().ships.size(), npcStates.size(), waypointEntries.size(), pendingMessages.size());
}

// Every timer is due: the clock stands still, so the pending messages never
// expire and every tick does the same work.
void tick() {
  resetTimers();
  runTimers();
}

void ServerTick_plugin(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    tick();
    if (++i % 64 == 0) sim::transcript().clear();  // the waypoint messages pile up otherwise
  }
  sim::transcript().clear();
  if (npcStates.size() != kNpcShips || pendingMessages.size() != kPendingMessages)
    state.SkipWithError("the tick changed the server it is timed on");
}
BENCHMARK(ServerTick_plugin)->Name("ServerTick/plugin")->Unit(benchmark::kMicrosecond);

// The three timers one by one, to show where a tick's time goes.
void ServerTick_timer(benchmark::State& state, void (*timer)()) {
  std::size_t i = 0;
  for (auto _ : state) {
    timer();
    if (++i % 64 == 0) sim::transcript().clear();
  }
  sim::transcript().clear();
}
BENCHMARK_CAPTURE(ServerTick_timer, waypoints, &updateWaypoints)
    ->Name("ServerTick/timer 1 waypoints")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ServerTick_timer, messages, &expirePendingMessages)
    ->Name("ServerTick/timer 2 pending messages")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ServerTick_timer, waves, &pveWaveTick)
    ->Name("ServerTick/timer 3 pve waves")
    ->Unit(benchmark::kMicrosecond);

// The host's share of a tick: only the calls into the host that the three
// timers make by their rules, whatever the plugin does with the answers —
// the ship walk; for every player in game his group; for every member of a
// group with points the message and the console line; for every triggered
// mission its holder and his ship's place. A player in game is asked for by
// his client.
void ServerTick_host(benchmark::State& state) {
  std::vector<std::pair<uint, std::string>> messages;
  for (uint client = 1; client <= kGroupedPlayers; ++client)
    messages.emplace_back(client, formatGroupWaypoints(groupWaypoints(client)));
  std::size_t i = 0;
  for (auto _ : state) {
    for (CObject* object = CObject::FindFirst(CObject::CSHIP_OBJECT); object; object = CObject::FindNext())
      benchmark::DoNotOptimize(static_cast<CShip*>(object)->get_id());
    for (PlayerData* player = Players.traverse_active(nullptr); player;
         player = Players.traverse_active(player)) {
      if (!isPlayerInGame(player->iOnlineID, true)) continue;
      std::list<GROUP_MEMBER> members;
      HkGetGroupMembers(clientReference(player->iOnlineID), members);
      benchmark::DoNotOptimize(members.size());
    }
    for (const auto& [client, text] : messages) {
      sendPayload(client, kPayloadWaypoints, text);
      ConPrint(L"Update Waypoints" + std::to_wstring(client) + L"\n");
    }
    for (uint client = kFirstHolder; client < kFirstHolder + kHolders; ++client) {
      HKPLAYERINFO info;
      HkGetPlayerInfo(clientReference(client), info, false);
      Vector position;
      Matrix orientation;
      pub::SpaceObj::GetLocation(info.iShip, position, orientation);
      benchmark::DoNotOptimize(position.x);
    }
    if (++i % 64 == 0) sim::transcript().clear();
  }
  sim::transcript().clear();
}
BENCHMARK(ServerTick_host)->Name("ServerTick/host calls")->Unit(benchmark::kMicrosecond);

void ServerTick_floor(benchmark::State& state) {
  for (auto _ : state) {
    for (CObject* object = CObject::FindFirst(CObject::CSHIP_OBJECT); object; object = CObject::FindNext())
      benchmark::DoNotOptimize(static_cast<CShip*>(object)->get_id());
  }
}
BENCHMARK(ServerTick_floor)->Name("ServerTick/floor")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setUpServer();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
