// Test helper: the sample install tree in a private copy, loaded into the
// simulated server and into the catalogue as the start-up loads it, with the
// resource libraries for the texts; the test runs in its EXE folder, so the
// files the plugin writes stay in the copy. The rest of the plugin starts as
// freshly loaded (settings included: a database fixture points at its
// database after making the server).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/plugin_reset.h"
#include "game/resource_text.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "gamedata/resource_strings.h"
#include "missions/mission_state.h"
#include "output/transcript.h"
#include "program/private_root.h"
#include "scratch_dir.h"
#include "server/server.h"

namespace testing_support {

class SampleServer {
 public:
  SampleServer() : root_(VEXA_ROOT), cwd_(root_.path() / "EXE") {
    sim::reset();
    resetPlugin();
    sim::loadGameWorld();
    loadGameData();
    loadResourceDlls();
    sim::transcript().clear();
  }
  ~SampleServer() {
    // The copy's libraries are let go before the copy is removed (Windows
    // removes no file that is still mapped).
    resetPlugin();
    sim::forgetResourceLibraries();
  }

  std::filesystem::path exe() const { return root_.path() / "EXE"; }

  // A new account with one character, selected (it enters the start base).
  static void play(uint client, const std::string& account, const std::wstring& name) {
    sim::login(client, account);
    sim::createCharacter(client, name, "PLAYER_PVE");
    sim::selectCharacter(client, name);
  }

  // The chat lines a client received from transcript index `from` on.
  static std::vector<std::string> chat(uint client, std::size_t from = 0) {
    std::vector<std::string> lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "chat " + std::to_string(client)))
      lines.push_back(e->text);
    return lines;
  }

 private:
  sim::PrivateRoot root_;
  WorkingDirectory cwd_;
};

}  // namespace testing_support
