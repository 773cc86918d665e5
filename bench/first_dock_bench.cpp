// First dock: onBaseEnter making five trade and four PvE offers on the large
// tree, against two references that run one Dijkstra search for every hop
// count: the strawman builds its adjacency anew from every link for each
// search, the sensible reference builds it once. Before anything is timed, all
// three must give identical offers for identical seeds at every dock used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/player.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "large_tree.h"
#include "missions/mission_board.h"
#include "missions/mission_state.h"
#include "offer_text.h"
#include "output/transcript.h"
#include "reference_board.h"
#include "server/server.h"

namespace {

constexpr uint kClient = 1;
constexpr std::size_t kDocks = 10;  // one base in each of the first systems
constexpr uint32_t kSeedsPerDock = 2;

struct Dock {
  uint baseID;
  uint systemID;
};
std::vector<Dock> docks;
std::string charfile;

using Board = void (*)(uint baseID, uint clientID);

void setUpPlayer() {
  bench::loadLargeTree();
  sim::login(kClient, "pilot");
  sim::createCharacter(kClient, L"Pilot", "PLAYER_PVE");
  sim::selectCharacter(kClient, L"Pilot");
  charfile = activeCharacterFile(kClient);
  // The universe lists one base of each system first, in system order.
  for (std::size_t i = 0; i < kDocks; ++i) {
    const Universe::IBase& base = *sim::world().bases[i].info;
    docks.push_back({base.iBaseID, base.iSystemID});
  }
}

// The character's first docking at the base, with the random sources fixed.
void firstDock(Board board, const Dock& dock, uint32_t seed) {
  resetPluginRegistries();
  sim::ClientState& client = *sim::client(kClient);
  client.baseID = dock.baseID;
  client.systemID = dock.systemID;
  client.shipID = 0;
  bench::seedRandomSources(seed);
  board(dock.baseID, kClient);
}

std::vector<std::string> offersAfter(Board board, const Dock& dock, uint32_t seed) {
  firstDock(board, dock, seed);
  CharacterMissions& missions = missionsFor(charfile);
  return bench::describeOffers(missions.tradeOffers[dock.baseID], missions.pveOffers[dock.baseID]);
}

// Identical offers for identical seeds, and full boards: five trade, four PvE.
bool offersAgree() {
  for (const Dock& dock : docks) {
    for (uint32_t seed = 1; seed <= kSeedsPerDock; ++seed) {
      const std::vector<std::string> plugin = offersAfter(&onBaseEnter, dock, seed);
      const std::vector<std::string> reference = offersAfter(&bench::referenceOnBaseEnter, dock, seed);
      const std::vector<std::string> sensible = offersAfter(&bench::sensibleOnBaseEnter, dock, seed);
      if (plugin.size() != 9) {
        std::fprintf(stderr, "base %u, seed %u: %zu offers, not 9\n", dock.baseID, seed, plugin.size());
        return false;
      }
      if (sensible != reference) {
        std::fprintf(stderr, "base %u, seed %u: the sensible reference's offers differ from the strawman's\n",
                     dock.baseID, seed);
        return false;
      }
      if (plugin != reference) {
        std::fprintf(stderr, "base %u, seed %u: the offers differ from the reference\n", dock.baseID, seed);
        for (std::size_t i = 0; i < plugin.size() || i < reference.size(); ++i) {
          std::fprintf(stderr, "  plugin:    %s\n  reference: %s\n",
                       i < plugin.size() ? plugin[i].c_str() : "-",
                       i < reference.size() ? reference[i].c_str() : "-");
        }
        return false;
      }
    }
  }
  sim::transcript().clear();
  std::fprintf(
      stderr,
      "first dock: identical offers of the plugin and both references at %zu bases for %u seeds each\n",
      docks.size(), kSeedsPerDock);
  return true;
}

void FirstDock(benchmark::State& state, Board board) {
  std::size_t i = 0;
  for (auto _ : state) {
    firstDock(board, docks[i % docks.size()], static_cast<uint32_t>(i % kSeedsPerDock + 1));
    if (++i % 256 == 0) sim::transcript().clear();  // the announcements pile up otherwise
  }
  sim::transcript().clear();
}
BENCHMARK_CAPTURE(FirstDock, plugin, &onBaseEnter)->Unit(benchmark::kMicrosecond);
// The same docks with the system's own random source, as a server runs.
void FirstDockSystemRandom(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    sim::World& world = sim::world();
    world.randomValues.clear();
    world.seededRandom.reset();
    const Dock& dock = docks[i % docks.size()];
    resetPluginRegistries();
    sim::ClientState& client = *sim::client(kClient);
    client.baseID = dock.baseID;
    client.systemID = dock.systemID;
    client.shipID = 0;
    onBaseEnter(dock.baseID, kClient);
    if (++i % 256 == 0) sim::transcript().clear();
  }
  sim::transcript().clear();
}
BENCHMARK(FirstDockSystemRandom)
    ->Name("FirstDock/plugin with the system's random source")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstDock, reference, &bench::referenceOnBaseEnter)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstDock, sensible reference, &bench::sensibleOnBaseEnter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setUpPlayer();
  if (!offersAgree()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
