/*
 * Enters the EXE folder of an install tree and runs the loaders of the simulated world and the
 * plugin in a fixed order. What they load stays in the global state of those modules, and the
 * caller gets only success or a reason. Paths used after the change of folder are relative to EXE,
 * and the working directory is not restored, on failure either.
 */
#include "tree_load.h"

#include <exception>
#include <system_error>

#include "frame/plugin_reset.h"
#include "frame/settings.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "gamedata/resource_strings.h"
#include "gamedata/universe.h"
#include "npc/npc_config.h"
#include "os/files.h"
#include "output/transcript.h"
#include "platform/game.h"

namespace check {

namespace {

// [Config] BaseOwnerAnyCase of the tree's settings file, read as the plugin
// reads it; the default without the file or the line.
void readBaseOwnerRule() {
  INI_Reader ini;
  if (!ini.open(kSettingsPath)) return;
  while (ini.read_header()) {
    if (!ini.is_header("Config")) continue;
    // Reading goes on after a match, so the last such line wins.
    while (ini.read_value())
      if (ini.is_value("BaseOwnerAnyCase")) BaseOwnerAnyCase = ini.get_value_bool(0);
  }
  ini.close();
}

}  // namespace

bool loadTree(const std::filesystem::path& root, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_directory(root, code)) {
    error = "no folder " + root.string();
    return false;
  }
  std::filesystem::path exe;
  for (const auto& entry : std::filesystem::directory_iterator(root, code))
    if (entry.is_directory() && (entry.path().filename() == "EXE" || entry.path().filename() == "exe"))
      exe = entry.path();
  if (exe.empty()) {
    error = "no EXE folder in " + root.string();
    return false;
  }
  // A relative root is resolved here for the last time; a later call would resolve it from inside
  // EXE.
  std::filesystem::current_path(exe, code);
  if (code) {
    error = "cannot enter " + exe.string() + ": " + code.message();
    return false;
  }
  // Opened only as a probe, to give a missing universe.ini its own message.
  INI_Reader universe;
  if (!universe.open("../data/universe/universe.ini", false)) {
    error = "no readable DATA/UNIVERSE/universe.ini in " + root.string();
    return false;
  }
  universe.close();
  try {
    // Both resets come first so that nothing of a tree loaded earlier mixes with this one.
    sim::reset();
    resetPlugin();
    sim::loadGameWorld();
    loadGameData();
    loadResourceDlls();
    loadNpcConfig();
    addStateGraphNames();
    readBaseOwnerRule();
    sim::transcript().clear();
  } catch (const std::exception& e) {
    error = std::string("the tree cannot be loaded: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace check
