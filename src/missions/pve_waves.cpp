#include "missions/pve_waves.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <list>
#include <unordered_set>
#include <vector>

#include "common/ledger.h"
#include "common/payout.h"
#include "common/player.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "missions/pve_presence.h"
#include "missions/stored_missions.h"
#include "navigation/mission_guidance.h"
#include "npc/npc_registry.h"
#include "npc/npc_spawn.h"
#include "util/console.h"
#include "util/operator_text.h"
#include "util/text_format.h"

namespace {

constexpr float kWaveShipAttitude = -0.9f;

// The missions that have wave ships alive: built once per tick in one pass
// over npcStates and kept up to date with the ships the tick spawns, so that
// each mission costs a hash lookup instead of a walk over the registry. A
// mission counts only its own ships: those of another mission in the system,
// or of a mission that was cleared, hold nothing back.
class WaveShips {
 public:
  WaveShips() {
    for (const auto& [id, state] : npcStates)
      if (state.missionNpc && state.waveTag != 0) tags_.insert(state.waveTag);
  }
  void add(uint64_t waveTag) { tags_.insert(waveTag); }
  bool anyOf(const PveMission& mission) const {
    return mission.waveTag != 0 && tags_.count(mission.waveTag) != 0;
  }

 private:
  std::unordered_set<uint64_t> tags_;
};

// The tag of the last mission that spawned its first wave: every mission run
// gets a new one, so that none shares its ships with another.
uint64_t lastWaveTag = 0;

std::wstring sixDecimals(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return stows(buffer);
}

float distance(const Vector& a, const Vector& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One member's payment, decided before anyone is paid.
struct Payment {
  GROUP_MEMBER member;
  std::string charfile;
  int level = 0;  // PVE3
};

// Every member's PVE3 level; nothing when a read fails, so that a completion
// either pays the whole group or nobody (the next tick tries again).
std::optional<std::vector<Payment>> readPayments(const std::list<GROUP_MEMBER>& members) {
  std::vector<Payment> payments;
  try {
    for (const GROUP_MEMBER& member : members) {
      const std::string charfile = activeCharacterFile(member.iClientID);
      payments.push_back({member, charfile, valueOrEnd(getSkills(charfile)).pvekillreward});
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return payments;
}

void pay(const Payment& payment, int reward, const std::string& detail) {
  const uint clientID = payment.member.iClientID;
  int amount = reward;
  if (payment.level > 0) {
    const int bonus = payment.level * kPveRewardBonusPerLevel;
    amount = reward + bonus;
    PrintUserCmdText(clientID,
                     formatText(L"Additional {} Credits earned from PvE Kill Reward Skill Level {}.", bonus,
                                payment.level));
  }
  PrintUserCmdText(clientID, formatText(L"Mission successfully completed! Reward: {}", amount));
  const std::wstring& name = payment.member.wscCharname;
  const int64_t paid = payCredits(clientID, amount);
  recordRewardPaid(payment.charfile, name, LedgerKind::PveReward, LedgerKind::PveBonus, paid, reward, detail);
  grantXp(payment.charfile, name, kPveCompletionXp, "pve mission: " + detail);
  PrintUserCmdText(clientID,
                   formatText(L"Earned 500 XP! Current XP: {}", getXp(payment.charfile).value_or(0)));
}

// The holder's offer leaves the board it was offered on; the offers behind it
// move up. Encounters have no board.
void removeOffer(CharacterMissions& missions, const PveMission& mission) {
  std::vector<PveMission>& offers = missions.pveOffers[mission.offeringBaseId];
  for (auto it = offers.begin(); it != offers.end(); ++it) {
    if (it->holderName == mission.holderName && it->waves == mission.waves &&
        it->enemyFaction == mission.enemyFaction) {
      offers.erase(it);
      return;
    }
  }
}

bool completeIfDone(const std::string& charfile, const WaveShips& ships) {
  CharacterMissions* missions = findMissions(charfile);
  if (!missions) return false;
  PveMission& mission = missions->activePve;
  if (isEmpty(mission) || !mission.triggered) return false;
  if (ships.anyOf(mission)) return false;
  if (mission.wavesSpawned != mission.waves) return false;
  const auto payments =
      readPayments(membersToPay(charfile, mission, groupOf(clientOfCharacterFile(charfile))));
  if (!payments) return false;
  const std::string detail = std::to_string(mission.waves) + " waves of " + mission.enemyFaction;
  {
    const LedgerBatch ledgerLines;
    for (const Payment& payment : *payments) pay(payment, mission.reward, detail);
  }
  forgetLastWaveMembers(charfile);
  removeOffer(*missions, mission);
  mission = PveMission{};
  keepPveMission(charfile, mission);
  return true;
}

// A mission whose wave ships cannot be spawned ends without pay: waiting would
// hold it (and its holder's PvE slot) until /clearmission.
void endUnspawnable(const std::string& charfile, CharacterMissions& missions, uint holderClientID) {
  PveMission& mission = missions.activePve;
  consoleWarning(
      formatText(L"VEXA: the PvE mission of {} ends unpaid: its wave ships cannot be spawned "
                 L"(archetype \"{}\", loadout \"{}\", faction \"{}\")\n",
                 mission.holderName, stows(mission.npcArchetype.ship_archetype),
                 stows(mission.npcArchetype.loadout), stows(mission.enemyFaction)));
  PrintUserCmdText(holderClientID,
                   L"PvE mission ended: its enemy ships cannot be spawned. No reward is paid.");
  forgetLastWaveMembers(charfile);
  removeOffer(missions, mission);
  mission = PveMission{};
  keepPveMission(charfile, mission);
}

// One step of one character's active mission; `holders` tells the client
// that plays the character.
void advanceMission(const std::string& charfile, CharacterMissions& missions, WaveShips& ships,
                    ClientsByCharacterFile& holders) {
  PveMission& mission = missions.activePve;
  if (isEmpty(mission)) return;
  const uint holderID = holders.clientOf(charfile);
  if (holderID == 0) return;
  HKPLAYERINFO holder;
  if (HkGetPlayerInfo(clientReference(holderID), holder, false) != HKE_OK) return;
  if (holder.iShip == 0 || holder.iSystem != mission.systemId) return;
  Vector position;
  Matrix orientation;
  pub::SpaceObj::GetLocation(holder.iShip, position, orientation);
  // The first wave comes when the holder reaches the point; each further one
  // once none of the mission's own wave ships is left.
  const bool spawnNow = !mission.triggered ? distance(position, mission.position) <= mission.triggerDistance
                                           : mission.wavesSpawned < mission.waves && !ships.anyOf(mission);
  if (spawnNow) {
    if (!spawnWave(charfile, missions, position, orientation)) {
      endUnspawnable(charfile, missions, holderID);
      return;
    }
    if (mission.npcsPerWave > 0) ships.add(mission.waveTag);
  }
  completeIfDone(charfile, ships);
}

}  // namespace

void pveWaveTick() {
  pruneNpcStates();
  WaveShips ships;
  ClientsByCharacterFile holders;
  for (auto& [charfile, missions] : missionsByCharacter) advanceMission(charfile, missions, ships, holders);
  pruneLastWaveMembers();
}

bool spawnWave(const std::string& charfile, CharacterMissions& missions, const Vector& shipPosition,
               const Matrix& shipOrientation) {
  PveMission& mission = missions.activePve;
  if (mission.npcsPerWave > 0 && !missionShipKnown(mission.npcArchetype, mission.enemyFaction)) return false;
  if (mission.waveTag == 0) mission.waveTag = ++lastWaveTag;
  const std::list<GROUP_MEMBER> members = groupOf(clientOfCharacterFile(charfile));
  for (int i = 0; i < mission.npcsPerWave; ++i) {
    NpcSpawnRequest request;
    request.position = shipPosition;
    request.orientation = shipOrientation;
    request.owner = charfile;
    request.archetype = mission.npcArchetype;
    request.affiliation = mission.enemyFaction;
    request.waveTag = mission.waveTag;
    const uint shipID = spawnNpc(mission.systemId, true, std::move(request));
    setGroupAttitude(members, shipID, kWaveShipAttitude);
    consoleDebug(formatText(L"NPC gespawnt: {} Position: {},{},{} Loadout: {} Fraktion: {}\n",
                            escapeControls(mission.holderName), sixDecimals(shipPosition.x),
                            sixDecimals(shipPosition.y), sixDecimals(shipPosition.z),
                            stows(mission.npcArchetype.loadout), stows(mission.enemyFaction)));
  }
  mission.wavesSpawned += 1;
  mission.triggered = true;
  if (mission.wavesSpawned == mission.waves) noteLastWaveMembers(charfile, members);
  return true;
}

bool checkPveCompletion(const std::string& charfile) {
  return completeIfDone(charfile, WaveShips());
}
