// The group help when a PvE mission's holder leaves a base (callback 81): the
// route to the mission point, the wave ships made hostile once waves are out,
// and the objective text of board missions.
#include <gtest/gtest.h>

#include "common/player.h"
#include "frame/hooks.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "missions/mission_state.h"
#include "navigation/mission_guidance.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "server/server.h"
#include "sim_fixture_tree.h"

namespace {

class MissionGuidance : public testing::Test {
 protected:
  void SetUp() override {
    resetPlugin();
    for (uint client : {1u, 2u}) {
      const std::wstring name = client == 1 ? L"Alice" : L"Bob";
      sim::login(client, client == 1 ? "alice" : "bob");
      sim::createCharacter(client, name, "PLAYER_PVE");
      sim::selectCharacter(client, name);
    }
    sim::formGroup({1, 2});
    system_ = sim::systemByNickname("Li01")->info->id;
  }
  void TearDown() override { resetPlugin(); }

  PveMission& accept(const std::string& kind, bool triggered) {
    PveMission& m = missionsFor(characterFileOf(L"Alice")).activePve;
    m.holderName = L"Alice";
    m.kind = kind;
    m.position = {2000, 0, -4000};
    m.systemId = system_;
    m.triggered = triggered;
    return m;
  }
  // A live wave ship of `owner`.
  uint waveShip(const std::string& owner) {
    const uint id = sim::placeNpc(system_, {0, 0, 0}, "li_p_grp");
    npcStates[id] = NpcState{id, true, owner, system_};
    return id;
  }

  testing_support::FixtureTree tree_;
  uint system_ = 0;
};

TEST_F(MissionGuidance, HolderGetsRouteHostileShipsAndObjective) {
  accept("KILL", true);
  const uint own = waveShip(characterFileOf(L"Alice"));
  waveShip("someone_else");
  const std::size_t from = sim::transcript().size();
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
  OnLocationExit(0, 1);
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);

  EXPECT_EQ(sim::world().routes.size(), 2u);  // both members are docked in the system
  const std::string console = sim::transcript().consoleText();
  EXPECT_NE(console.find("Wegpunkt für Gruppenmitglied (docked) Alice gesetzt.\n"), std::string::npos);
  EXPECT_NE(console.find("Wegpunkt für Gruppenmitglied (docked) Bob gesetzt.\n"), std::string::npos);
  const auto& changes = sim::world().attitudeChanges;
  ASSERT_EQ(changes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(changes[i].from, sim::ship(own)->reputation);
    EXPECT_EQ(changes[i].to, sim::world().clients[i + 1].reputation);
    EXPECT_FLOAT_EQ(changes[i].attitude, -0.9f);
  }
  const auto messages = sim::transcript().eventsFrom(from, "mission 1");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->text, "328240 type 1 flag 1");
}

TEST_F(MissionGuidance, WhatEachMissionStateGives) {
  static const struct {
    const char* kind;
    bool triggered;
    bool holder;  // Alice holds it (not only a member)
    std::size_t routes, attitudes, objectives;
  } cases[] = {
      {"KILL", false, true, 2, 0, 1},  // no waves out yet: nobody to make hostile
      {"", true, true, 2, 2, 0},       // an encounter shows no objective
      {"KILL", true, false, 0, 0, 0},  // Bob leaving his base is no holder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " triggered " << c.triggered);
    sim::world().routes.clear();
    sim::world().attitudeChanges.clear();
    resetPluginRegistries();
    accept(c.kind, c.triggered);
    waveShip(characterFileOf(L"Alice"));
    const std::size_t from = sim::transcript().size();
    refreshMissionGuidance(c.holder ? 1 : 2);
    EXPECT_EQ(sim::world().routes.size(), c.routes);
    EXPECT_EQ(sim::world().attitudeChanges.size(), c.attitudes);
    EXPECT_EQ(sim::transcript().eventsFrom(from, "mission 1").size() +
                  sim::transcript().eventsFrom(from, "mission 2").size(),
              c.objectives);
  }
}

TEST_F(MissionGuidance, NoActiveMissionOrNoCharacterDoesNothing) {
  refreshMissionGuidance(1);
  sim::login(3, "carol");  // still choosing a character
  refreshMissionGuidance(3);
  EXPECT_TRUE(sim::world().routes.empty());
  EXPECT_TRUE(sim::world().attitudeChanges.empty());
  EXPECT_EQ(findMissions(""), nullptr);
}

}  // namespace
