// A small install tree for tests of the simulated server: two systems, three
// bases (one with a market), a jump object, reputation groups with the two
// player types, and one good. The test runs in its EXE folder on a fresh world.
#pragma once

#include <string>

#include "game/world.h"
#include "game/world_loader.h"
#include "scratch_dir.h"
#include "server/server.h"

namespace testing_support {

class FixtureTree {
 public:
  FixtureTree() {
    dir_.write("EXE/flhook_plugins/.keep", "");
    dir_.write("DATA/UNIVERSE/universe.ini",
               "[System]\nnickname = Li01\nfile = systems\\Li01\\li01.ini\nstrid_name = 196609\n\n"
               "[system]\nnickname = Li02\nfile = systems\\Li02\\li02.ini\n\n"
               "[Base]\nnickname = Li01_01_Base\nsystem = Li01\nstrid_name = 196610\n\n"
               "[Base]\nnickname = Li01_07_base\nsystem = Li01\n\n"
               "[Base]\nnickname = Li02_01_Base\nsystem = Li02\n");
    dir_.write(
        "DATA/UNIVERSE/SYSTEMS/LI01/li01.ini",
        "[Object]\nnickname = Li01_01\npos = 100, 0, -200\nbase = Li01_01_Base\nreputation = li_n_grp\n\n"
        "[Object]\nnickname = Li01_07\npos = -3000, 50, 800\nbase = Li01_07_base\nreputation = li_p_grp\n\n"
        "[Object]\nnickname = Li01_to_Li02\npos = 5000, 0, 0\n");
    dir_.write("DATA/UNIVERSE/SYSTEMS/LI02/li02.ini",
               "[Object]\nnickname = Li02_01\npos = 0, 0, 0\nbase = Li02_01_Base\nreputation = li_p_grp\n");
    dir_.write("DATA/initialworld.ini",
               "[Group]\nnickname = li_n_grp\nrep = 0.5, li_p_grp\n\n"
               "[Group]\nnickname = li_p_grp\nrep = 0.5, li_n_grp\n\n"
               "[Group]\nnickname = PLAYER_PVE\nrep = 0.4, li_n_grp\nrep = -0.6, li_p_grp\n\n"
               "[Group]\nnickname = PLAYER_PVP\nrep = -0.2, li_n_grp\n");
    dir_.write("DATA/EQUIPMENT/goods.ini", "[Good]\nnickname = commodity_gold\nprice = 100\n");
    dir_.write("DATA/EQUIPMENT/market_commodities.ini",
               "[BaseGood]\nbase = Li01_01_Base\nMarketGood = commodity_gold, 0, -1, 10, 100, 0, 1.25\n");
    cwd_ = std::make_unique<WorkingDirectory>(dir_.path() / "EXE");
    sim::reset();
    sim::loadGameWorld();
  }

  const ScratchDir& dir() const { return dir_; }

 private:
  ScratchDir dir_;
  std::unique_ptr<WorkingDirectory> cwd_;
};

// Logs the account in on `client`, creates and selects a PLAYER_PVE character
// of that name and launches it into space.
inline void enterSpace(uint client, const std::string& account, const std::wstring& name) {
  sim::login(client, account);
  sim::createCharacter(client, name, "PLAYER_PVE");
  sim::selectCharacter(client, name);
  sim::launch(client);
}

}  // namespace testing_support
