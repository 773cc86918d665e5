// Start-up: loadGameData on the large tree against a floor that reads the same
// files, in the same order and as often, and splits them into lines; and the
// heap the load takes at its peak and keeps for the catalogue, against the
// bytes of the files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "counting_allocator.h"
#include "frame/plugin_reset.h"
#include "gamedata/game_data.h"
#include "gamedata/universe.h"
#include "large_tree.h"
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
  std::vector<std::string> files;  // resolved, in reading order
  std::size_t fileBytes = 0;       // each file counted once
  std::size_t peakBytes = 0;       // the load's highest heap use above its start
  std::size_t catalogueBytes = 0;  // what the loaded catalogue keeps
};
Measurement measured;
std::vector<std::string> loaderReads;  // the paths as the loader names them

// The first load of the process, so that nothing of an earlier catalogue is
// still allocated: its peak and what it keeps.
void measureFirstLoad() {
  bench::enterLargeTree();
  const std::size_t before = bench::heapInUse();
  bench::resetHeapPeak();
  loadGameData();
  measured.peakBytes = bench::heapPeak() - before;
  measured.catalogueBytes = bench::heapInUse() - before;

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
  std::fprintf(stderr, "start-up: %zu file reads, %zu bytes of files, peak %zu bytes, catalogue %zu bytes\n",
               measured.files.size(), measured.fileBytes, measured.peakBytes, measured.catalogueBytes);
}

void Startup_plugin(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    resetPlugin();
    state.ResumeTiming();
    loadGameData();
  }
  state.counters["file_bytes"] = static_cast<double>(measured.fileBytes);
  state.counters["peak_bytes"] = static_cast<double>(measured.peakBytes);
  state.counters["catalogue_bytes"] = static_cast<double>(measured.catalogueBytes);
}
BENCHMARK(Startup_plugin)->Name("Startup/plugin")->Unit(benchmark::kMillisecond);

// The game's INI reader alone: every file the loader reads with it, opened
// and walked section by section and line by line, and the path file as the
// floor reads it. No loader can take less with that reader.
void Startup_reader(benchmark::State& state) {
  std::string bytes;
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < loaderReads.size(); ++i) {
      INI_Reader ini;
      if (!ini.open(loaderReads[i].c_str())) continue;
      while (ini.read_header())
        while (ini.read_value()) benchmark::DoNotOptimize(ini.get_value_string(0));
      ini.close();
    }
    std::ifstream file(measured.files.back(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(Startup_reader)->Name("Startup/game's reader")->Unit(benchmark::kMillisecond);

// Reads each file whole and cuts it into its lines.
void Startup_floor(benchmark::State& state) {
  std::string bytes;
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    for (const std::string& path : measured.files) {
      std::ifstream file(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      lines.clear();
      std::string_view rest = bytes;
      while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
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
  measureFirstLoad();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
