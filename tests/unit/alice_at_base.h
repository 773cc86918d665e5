// Test helpers around one player of the sample server: Alice, client 1 of the
// account "alice", whose new PLAYER_PVE character enters its start base
// Li01_01_Base (in Li01) when she selects it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "common/player.h"
#include "missions/mission_state.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "sample_server.h"

namespace testing_support {

// Logs Alice in and selects her new character; the ID of the base she docks at.
inline uint playAlice() {
  SampleServer::play(1, "alice", L"Alice");
  return CreateID("Li01_01_Base");
}

// Alice's missions: the offers of each base and her active missions.
inline CharacterMissions& alice() {
  return missionsFor(characterFileOf(L"Alice"));
}

// Test fixture: the sample server with Alice docked at her start base; the
// plugin is loaded but no host serves it.
class AliceAtBaseTest : public testing::Test {
 protected:
  void SetUp() override { base_ = playAlice(); }

  // The transcript index of the next event.
  static std::size_t mark() { return sim::transcript().size(); }

  uint base_ = 0;  // Li01_01_Base

 private:
  SampleServer server_;
};

}  // namespace testing_support
