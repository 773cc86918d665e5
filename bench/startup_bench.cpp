// Start-up: loadGameData on the large tree against the floor of a one-pass
// tokenizer that reads the same files, in the same order and as often, each
// whole in one read, and cuts every line into its header, key and values
// without storing any; split into what the host's INI reader takes alone and
// what the plugin adds. Beside it the least any loader must do (the files read
// and cut into lines with memchr), the heap the load takes at its peak and
// keeps for the catalogue against the bytes of the files, and loadGameData,
// the catalogue and the route index on the widest generated tree (990
// systems).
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
  std::vector<std::string> files;  // resolved, in reading order
  std::size_t fileBytes = 0;       // each file counted once
  std::size_t peakBytes = 0;       // the load's highest heap use above its start
  std::size_t catalogueBytes = 0;  // what the loaded catalogue keeps
};
Measurement measured;
std::vector<std::string> loaderReads;  // the paths as the loader names them

// The widest tree's load: the catalogue it keeps and the route index built
// from it.
struct WideMeasurement {
  std::size_t catalogueBytes = 0;
  std::size_t routeIndexBytes = 0;
  std::size_t links = 0;  // the entries of systemLinks
};
WideMeasurement wide;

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
  std::fprintf(stderr, "start-up: %zu file reads, %zu bytes of files, peak %zu bytes, catalogue %zu bytes\n",
               measured.files.size(), measured.fileBytes, measured.peakBytes, measured.catalogueBytes);

  // The widest tree, after the large tree's catalogue is gone.
  resetPlugin();
  bench::enterWidestTree();
  const std::size_t empty = bench::heapInUse();
  loadGameData();
  wide.catalogueBytes = bench::heapInUse() - empty;
  wide.links = systemLinks.size();
  buildRouteIndex();
  wide.routeIndexBytes = bench::heapInUse() - empty - wide.catalogueBytes;
  resetPlugin();
  bench::countHeap(false);
  std::fprintf(stderr,
               "990 systems: %zu entries of systemLinks, catalogue %zu bytes, route index %zu bytes\n",
               wide.links, wide.catalogueBytes, wide.routeIndexBytes);
  bench::enterLargeTree();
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
}
BENCHMARK(Startup_plugin)->Name("Startup/plugin")->Unit(benchmark::kMillisecond);

// The same on the widest tree.
void Startup_wide(benchmark::State& state) {
  bench::enterWidestTree();
  for (auto _ : state) {
    state.PauseTiming();
    resetPlugin();
    state.ResumeTiming();
    loadGameData();
  }
  resetPlugin();  // after the timed loop
  bench::enterLargeTree();
  state.counters["catalogue_bytes"] = static_cast<double>(wide.catalogueBytes);
  state.counters["route_index_bytes"] = static_cast<double>(wide.routeIndexBytes);
  state.counters["links"] = static_cast<double>(wide.links);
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

// The tokens of one line of an INI file, none of them stored: a "[header]",
// or a key and its comma-separated values, trimmed, with ";" comments
// dropped. Returns how many tokens the line held.
std::size_t tokenizeLine(const char* at, const char* end) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (at < end && blank(*at)) ++at;
  if (at == end || *at == ';') return 0;
  if (*at == '[') {
    const char* close = at + 1;
    while (close < end && *close != ']') ++close;
    benchmark::DoNotOptimize(close);
    return 1;
  }
  std::size_t tokens = 0;
  const char* token = at;
  auto finish = [&](const char* tokenEnd) {
    while (tokenEnd > token && blank(tokenEnd[-1])) --tokenEnd;
    tokens += tokenEnd > token;
    benchmark::DoNotOptimize(tokenEnd);
  };
  bool inValues = false;
  for (; at < end && *at != ';'; ++at) {
    if (*at == '=' && !inValues) {
      finish(at);
      inValues = true;
    } else if (*at == ',' && inValues) {
      finish(at);
    } else {
      continue;
    }
    token = at + 1;
    while (token < end && blank(*token)) ++token;
    at = token - 1;
  }
  finish(at);
  return tokens;
}

// The one-pass tokenizer floor: each file read whole with one read, every line
// cut into its tokens in one pass, nothing stored. A loader that parses these
// files into a catalogue does this much and more.
void Startup_tokenizer(benchmark::State& state) {
  bench::enterLargeTree();
  std::string bytes;
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = 0;
    for (const std::string& path : measured.files) {
      readWhole(path, bytes);
      const char* at = bytes.data();
      const char* const end = at + bytes.size();
      while (at < end) {
        const char* newline =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* lineEnd = newline != nullptr ? newline : end;
        tokens += tokenizeLine(at, lineEnd);
        at = lineEnd + 1;
      }
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(Startup_tokenizer)->Name("Startup/tokenizer floor")->Unit(benchmark::kMillisecond);

// Reads each file whole with one read and cuts it into its lines with memchr:
// the least any loader of these files can do.
void Startup_floor(benchmark::State& state) {
  bench::enterLargeTree();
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
  measureFirstLoad();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
