/*
 * Turns a spawn request into a ship in the game server. spawnNpc first settles archetype, loadout,
 * faction and class, then fills the creation record, creates the ship, submits its AI personality
 * and records it in npcStates under the new object ID. Definitions, name parts and state graph
 * names come from the tables of the NPC configuration, so those should be loaded before the first
 * spawn.
 */
#include "npc/npc_spawn.h"

#include <cstdlib>

#include "npc/npc_config.h"
#include "npc/npc_registry.h"
#include "npc/personality.h"

namespace {

// The ship-creation record's fixed values.
constexpr uint32_t kShipFlag = 1;
constexpr int32_t kShipHealth = -1;
constexpr uint32_t kShipLevel = 19;
constexpr int kFirstStateGraphClass = 0;
constexpr int kLastStateGraphClass = 3;

struct ShipChoice {
  uint archetype = 0;
  uint loadout = 0;
  uint reputationGroup = 0;
  int npcClass = 0;
};

// The mission branch leaves npcClass at 0, so such a ship gets the first state graph, whatever its
// archetype.
ShipChoice chooseShip(bool missionNpc, const NpcSpawnRequest& request) {
  ShipChoice choice;
  if (missionNpc && request.archetype) {
    choice.archetype = CreateID(request.archetype->ship_archetype.c_str());
    choice.loadout = CreateID(request.archetype->loadout.c_str());
    pub::Reputation::GetReputationGroup(choice.reputationGroup, request.affiliation.c_str());
    return choice;
  }
  const auto it = npcDefByName.find(request.npcName);
  if (it == npcDefByName.end()) return choice;  // an unknown name spawns the all-zero definition
  choice.archetype = it->second.archetype;
  choice.loadout = it->second.loadout;
  choice.reputationGroup = it->second.reputationGroup;
  choice.npcClass = it->second.npcClass;
  return choice;
}

// 500 to 2000 units, from one draw of the runtime's generator.
float spawnOffset() {
  // The product is formed in double before the division, so no fraction is lost: a draw of 0 gives
  // 500, the largest draw 2000.
  return static_cast<float>(500.0 + 1500.0 * std::rand() / CRT_RAND_MAX);
}

// Two independently drawn name parts on the pilot name string. Without any
// name parts the pilot stays nameless (no string at all), rather than showing
// the name string with its parts missing.
FmtStr pilotName() {
  FmtStr name(0, nullptr);
  // Also keeps the modulo below from dividing by zero.
  if (pilotNameIds.empty()) return name;
  name.begin_mad_lib(kPilotNameResource);
  name.append_string(pilotNameIds[static_cast<std::size_t>(std::rand()) % pilotNameIds.size()]);
  // A second draw from the same pool, so both parts can be the same.
  name.append_string(pilotNameIds[static_cast<std::size_t>(std::rand()) % pilotNameIds.size()]);
  name.end_mad_lib();
  return name;
}

}  // namespace

const char* stateGraphNameOf(int npcClass) {
  // The size test covers the time before addStateGraphNames has run, when even class 2 falls back
  // to "FIGHTER".
  if (npcClass < kFirstStateGraphClass || npcClass > kLastStateGraphClass ||
      static_cast<std::size_t>(npcClass) >= stateGraphNames.size())
    return "FIGHTER";
  // The pointer refers into stateGraphNames and is valid only until that vector is changed or
  // cleared.
  return stateGraphNames[static_cast<std::size_t>(npcClass)].c_str();
}

bool missionShipKnown(const NpcShipArch& ship, const std::string& affiliation) {
  if (ship.ship_archetype.empty() || ship.loadout.empty() || affiliation.empty()) return false;
  uint group = 0;
  // A return of 0 means the group was found; the group itself is discarded here and looked up
  // again in chooseShip.
  return pub::Reputation::GetReputationGroup(group, affiliation.c_str()) == 0;
}

uint spawnNpc(uint systemID, bool missionNpc, NpcSpawnRequest request) {
  const ShipChoice choice = chooseShip(missionNpc, request);

  pub::SpaceObj::ShipInfo info{};
  info.iFlag = kShipFlag;
  info.iSystem = systemID;
  info.iShipArchetype = choice.archetype;
  info.vPos.x = request.position.x + spawnOffset();
  info.vPos.y = request.position.y + spawnOffset();
  info.vPos.z = request.position.z + spawnOffset();
  info.mOrientation = request.orientation;
  info.iLoadout = choice.loadout;
  info.iHead = CreateID("li_newscaster_head_gen_hat");
  info.iBody = CreateID("pl_female1_journeyman_body");
  info.iComm = CreateID("comm_br_darcy_female");
  info.iPilotVoice = CreateID("pilot_f_leg_f01a");
  info.iHealth = kShipHealth;
  info.iLevel = kShipLevel;

  const FmtStr scannerName(0, nullptr);
  // The reputation goes into the record before Create reads it, while the personality has to wait
  // for the ship ID that Create hands back.
  pub::Reputation::Alloc(info.iRep, scannerName, pilotName());
  pub::Reputation::SetAffiliation(info.iRep, choice.reputationGroup);

  uint shipID = 0;
  pub::SpaceObj::Create(shipID, info);

  pub::AI::SetPersonalityParams personality;
  fillNpcPersonality(personality, stateGraphNameOf(choice.npcClass));
  pub::AI::SubmitState(shipID, &personality);

  // Filled by position, so the order of NpcState's fields matters. seenAtPrune stays 0, which no
  // prune uses as its number before the counter wraps, since counting starts at 1.
  npcStates[shipID] = NpcState{shipID, missionNpc, request.owner, systemID, request.waveTag};
  return shipID;
}
