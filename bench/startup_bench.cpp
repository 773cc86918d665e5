// Start-up: loadGameData on the large tree against a floor that reads the same
// files, in the same order and as often, each whole in one read, and splits
// them into lines with memchr; and the heap the load takes at its peak and
// keeps for the catalogue, against the bytes of the files. The same load of
// the wide tree (990 systems, some 980,000 shortest paths in its path file)
// with what its catalogue and its route index keep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "counting_allocator.h"
#include "frame/plugin_reset.h"
#include "gamedata/game_data.h"
#include "gamedata/universe.h"
#include "large_tree.h"
#include "missions/route_planner.h"
#include "os/files.h"
#include "platform/game.h"

namespace {

// The files loadGameData reads, in its order, as the loader names them.
std::vector<std::string> loaderPaths() {
  std::vector<std::string> paths = {"../data/equipment/select_equip.ini", "../data/universe/universe.ini"};
  for (const auto& [id, system] : systemById) {
    std::string path = "../data/universe/" + system.file;
    for (char& c : path)
      if (c == '\\') c = '/';
    paths.push_back(path);
  }
  for (const char* path :
       {"../data/initialworld.ini", "../data/MISSIONS/faction_prop.ini", "../data/MISSIONS/npcships.ini",
        "../data/EQUIPMENT/market_commodities.ini", "../data/equipment/goods.ini",
        "../data/equipment/select_equip.ini", "../data/UNIVERSE/systems_shortest_path.ini"})
    paths.push_back(path);
  return paths;
}

struct Measurement {
  std::vector<std::string> files;   // resolved, in reading order
  std::size_t fileBytes = 0;        // each file counted once
  std::size_t peakBytes = 0;        // the load's highest heap use above its start
  std::size_t catalogueBytes = 0;   // what the loaded catalogue keeps
  std::size_t routeIndexBytes = 0;  // what the route index built over it keeps
};
Measurement measured;
Measurement wide;                      // of the wide tree: the heap figures only
std::vector<std::string> loaderReads;  // the paths as the loader names them

// Replaces bytes with the whole file, read in one call; empty if it cannot be opened.
void readWhole(const std::string& path, std::string& bytes) {
  bytes.clear();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return;
  std::fseek(file.get(), 0, SEEK_END);
  const long size = std::ftell(file.get());
  std::fseek(file.get(), 0, SEEK_SET);
  if (size <= 0) return;
  bytes.resize(static_cast<std::size_t>(size));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
}

// A load into an empty catalogue and the route index built over it: the
// load's peak and what each keeps. The catalogue gives back its memory when
// emptied, so that nothing of an earlier load is still allocated.
void measureLoad(Measurement& into) {
  resetPlugin();
  buildRouteIndex();  // over the empty catalogue: the earlier index is gone
  const std::size_t before = bench::heapInUse();
  bench::resetHeapPeak();
  loadGameData();
  into.peakBytes = bench::heapPeak() - before;
  into.catalogueBytes = bench::heapInUse() - before;
  const std::size_t loaded = bench::heapInUse();
  buildRouteIndex();
  into.routeIndexBytes = bench::heapInUse() - loaded;
}

void measureLoads() {
  bench::enterWideTree();
  measureLoad(wide);
  bench::enterLargeTree();
  measureLoad(measured);

  std::vector<std::string> seen;
  loaderReads = loaderPaths();
  for (const std::string& path : loaderReads) {
    const std::string resolved = sim::resolveWindowsPath(path);
    measured.files.push_back(resolved);
    if (std::find(seen.begin(), seen.end(), resolved) != seen.end()) continue;
    seen.push_back(resolved);
    measured.fileBytes += std::filesystem::file_size(resolved);
  }
  bench::countHeap(false);
  std::fprintf(
      stderr,
      "start-up: %zu file reads, %zu bytes of files, peak %zu bytes, catalogue %zu bytes, route index "
      "%zu bytes; at 990 systems: peak %zu bytes, catalogue %zu bytes, route index %zu bytes\n",
      measured.files.size(), measured.fileBytes, measured.peakBytes, measured.catalogueBytes,
      measured.routeIndexBytes, wide.peakBytes, wide.catalogueBytes, wide.routeIndexBytes);
}

void Startup_plugin(benchmark::State& state) {
  bench::enterLargeTree();
  for (auto _ : state) {
    state.PauseTiming();
    resetPlugin();
    state.ResumeTiming();
    loadGameData();
  }
  state.counters["file_bytes"] = static_cast<double>(measured.fileBytes);
  state.counters["peak_bytes"] = static_cast<double>(measured.peakBytes);
  state.counters["catalogue_bytes"] = static_cast<double>(measured.catalogueBytes);
  state.counters["route_index_bytes"] = static_cast<double>(measured.routeIndexBytes);
}
BENCHMARK(Startup_plugin)->Name("Startup/plugin")->Unit(benchmark::kMillisecond);

// loadGameData on the wide tree, whose path file lists every hop of every
// shortest path.
void Startup_wide(benchmark::State& state) {
  bench::enterWideTree();
  for (auto _ : state) {
    state.PauseTiming();
    resetPlugin();
    state.ResumeTiming();
    loadGameData();
  }
  state.counters["peak_bytes"] = static_cast<double>(wide.peakBytes);
  state.counters["catalogue_bytes"] = static_cast<double>(wide.catalogueBytes);
  state.counters["route_index_bytes"] = static_cast<double>(wide.routeIndexBytes);
}
BENCHMARK(Startup_wide)->Name("Startup/plugin at 990 systems")->Unit(benchmark::kMillisecond);

// The game's INI reader alone: every file the loader reads with it, opened
// and walked section by section and line by line, and the path file as the
// floor reads it. No loader can take less with that reader.
void Startup_reader(benchmark::State& state) {
  bench::enterLargeTree();
  std::string bytes;
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < loaderReads.size(); ++i) {
      INI_Reader ini;
      if (!ini.open(loaderReads[i].c_str())) continue;
      while (ini.read_header())
        while (ini.read_value()) benchmark::DoNotOptimize(ini.get_value_string(0));
      ini.close();
    }
    readWhole(measured.files.back(), bytes);
    benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '\n'));
  }
}
BENCHMARK(Startup_reader)->Name("Startup/game's reader")->Unit(benchmark::kMillisecond);

// Reads each file whole with one read and cuts it into its lines with memchr:
// the least any loader of these files can do.
void Startup_floor(benchmark::State& state) {
  std::string bytes;
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    for (const std::string& path : measured.files) {
      readWhole(path, bytes);
      lines.clear();
      const char* at = bytes.data();
      const char* const end = at + bytes.size();
      while (at < end) {
        const char* newline =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* lineEnd = newline != nullptr ? newline : end;
        lines.emplace_back(at, static_cast<std::size_t>(lineEnd - at));
        at = lineEnd + 1;
      }
      benchmark::DoNotOptimize(lines.data());
    }
  }
}
BENCHMARK(Startup_floor)->Name("Startup/floor")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  measureLoads();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
