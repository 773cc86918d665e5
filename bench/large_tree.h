// The large generated install tree that the benchmarks run on (the defaults of
// tools::TreeSize: 200 systems, 600 links, 1,500 bases, ...), and the fixed
// random sources that make two runs draw the same numbers.
#pragma once

#include <cstdint>
#include <filesystem>

namespace bench {

// Writes the tree into a scratch folder once per process (removed at exit) and
// makes its EXE folder the working directory, as the server runs there.
// Returns the tree's root.
const std::filesystem::path& enterLargeTree();

// As enterLargeTree for the widest tree the generator names: 990 systems with
// 2,970 links (some 980,000 shortest paths), the large tree's other sizes.
const std::filesystem::path& enterWideTree();

// A fresh simulated world and an empty catalogue, then both loaded from the
// tree: the server's universe and the plugin's game data.
void loadLargeTree();

// Fixes the runtime's rand() and the system's random source (the seeds of the
// missions' Mersenne Twisters) to values derived from `seed`.
void seedRandomSources(uint32_t seed);

}  // namespace bench
