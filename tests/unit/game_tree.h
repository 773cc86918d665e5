// Test helper: a small game install tree in a scratch folder (EXE and DATA),
// loaded into the catalogue the way the start-up does.
#pragma once

#include <string>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/game_data.h"
#include "output/transcript.h"
#include "scratch_dir.h"

namespace testing_support {

class GameTree {
 public:
  GameTree() { std::filesystem::create_directories(dir_.path() / "EXE"); }

  // Writes a file under the tree's root, e.g. "DATA/UNIVERSE/universe.ini".
  GameTree& file(const std::string& path, const std::string& text) {
    dir_.write(path, text);
    return *this;
  }
  const std::filesystem::path& root() const { return dir_.path(); }

  // Brings the plugin back to a fresh load (the catalogue empty) and empties the
  // simulator's output, loads the game data with EXE as the working directory
  // and returns what was written to the console.
  std::string load() const {
    sim::reset();
    resetPlugin();
    WorkingDirectory cwd(dir_.path() / "EXE");
    loadGameData();
    return sim::transcript().consoleText();
  }

 private:
  ScratchDir dir_;
};

// The console line of a missing systems_shortest_path.ini.
inline const std::string kNoPathsLine =
    "ParsePathsFromFile-Error: Could not open file ../data/UNIVERSE/systems_shortest_path.ini";

// The console line of a path file that gives no link while there are systems.
inline const std::string kNoLinksLine =
    "ParsePathsFromFile-Error: No system links in file ../data/UNIVERSE/systems_shortest_path.ini\n";

}  // namespace testing_support
