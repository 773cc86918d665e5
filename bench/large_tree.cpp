/*
 * Writes synthetic game trees into scratch folders and switches the process into them. Each tree
 * is written on the first request and reused afterwards, while every request sets the working
 * directory again.
 */
#include "large_tree.h"

#include <cstdlib>
#include <memory>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "synthetic_tree.h"
#include "unit/scratch_dir.h"

namespace bench {

namespace {

// Makes the EXE folder of the tree the working directory.
const std::filesystem::path& enter(const testing_support::ScratchDir& dir) {
  std::filesystem::current_path(dir.path() / "EXE");
  return dir.path();
}

std::unique_ptr<testing_support::ScratchDir> writtenTree(const tools::TreeSize& size) {
  auto scratch = std::make_unique<testing_support::ScratchDir>();
  tools::writeSyntheticTree(scratch->path(), size);
  return scratch;
}

}  // namespace

const std::filesystem::path& enterLargeTree() {
  static const std::unique_ptr<testing_support::ScratchDir> dir = writtenTree(tools::TreeSize{});
  return enter(*dir);
}

// Three links per system, as 2970 / 990 = 3; the static keeps the returned path valid between
// calls.
const std::filesystem::path& enterWideTree() {
  static const std::unique_ptr<testing_support::ScratchDir> dir = [] {
    tools::TreeSize size;
    size.systems = 990;
    size.links = 2970;
    return writtenTree(size);
  }();
  return enter(*dir);
}

void loadLargeTree() {
  // Comes first because the loaders below take no path: the tree reaches them only through the
  // working directory.
  enterLargeTree();
  sim::reset();
  resetPlugin();
  sim::loadGameWorld();
  loadGameData();
}

// Fixes both rand() and the world's value list, so equal seeds replay equal draws. The products
// wrap modulo 2^32.
void seedRandomSources(uint32_t seed) {
  srand(seed);
  sim::World& world = sim::world();
  world.randomValues.clear();
  // More values than one first dock draws; the source repeats the last one after.
  for (uint32_t i = 0; i < 64; ++i) world.randomValues.push_back(seed * 2654435761u + i * 40503u);
  world.randomIndex = 0;
}

}  // namespace bench
