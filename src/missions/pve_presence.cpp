/*
 * Keeps, per holder's character file, the names in his group when the last wave appeared, and
 * filters the group by them at payment. noteLastWaveMembers() has to run before membersToPay(),
 * and forgetLastWaveMembers() after it: under pvePayPresentOnly a missing note leaves nobody to
 * pay.
 */
#include "missions/pve_presence.h"

#include <iterator>
#include <set>
#include <unordered_map>

#include "common/guards.h"
#include "platform/game.h"

namespace {

// Character file name of the holder -> the names in his group at the last wave.
std::unordered_map<std::string, std::set<std::wstring>> lastWaveMembers;

bool atLastWave(const std::string& charfile) {
  const CharacterMissions* missions = findMissions(charfile);
  if (!missions) return false;
  const PveMission& mission = missions->activePve;
  // The empty record has 0 of 0 waves, which the comparison alone would take for a last wave.
  return !isEmpty(mission) && mission.wavesSpawned == mission.waves;
}

bool inSystem(const GROUP_MEMBER& member, uint systemID) {
  uint system = 0;
  pub::Player::GetSystem(member.iClientID, system);
  return system == systemID;
}

bool inSpaceIn(const GROUP_MEMBER& member, uint systemID) {
  uint ship = 0;
  pub::Player::GetShip(member.iClientID, ship);
  return ship != 0 && inSystem(member, systemID);
}

}  // namespace

void noteLastWaveMembers(const std::string& charfile, const std::list<GROUP_MEMBER>& members) {
  std::set<std::wstring>& names = lastWaveMembers[charfile];
  // Replaces a note left by an earlier mission instead of adding to it.
  names.clear();
  for (const GROUP_MEMBER& member : members) names.insert(member.wscCharname);
}

std::list<GROUP_MEMBER> membersToPay(const std::string& charfile, const PveMission& mission,
                                     std::list<GROUP_MEMBER> group) {
  if (guards.pvePayInSpaceOnly)
    group.remove_if([&](const GROUP_MEMBER& member) { return !inSpaceIn(member, mission.systemId); });
  // With both guards on, this second filter works on what the first one left, so a member must
  // pass both.
  if (!guards.pvePayPresentOnly) return group;
  const auto note = lastWaveMembers.find(charfile);
  group.remove_if([&](const GROUP_MEMBER& member) {
    return note == lastWaveMembers.end() || note->second.count(member.wscCharname) == 0 ||
           !inSystem(member, mission.systemId);
  });
  return group;
}

void forgetLastWaveMembers(const std::string& charfile) {
  lastWaveMembers.erase(charfile);
}

void pruneLastWaveMembers() {
  // erase() returns the iterator after the removed note; stepping from an erased one would be
  // invalid.
  for (auto it = lastWaveMembers.begin(); it != lastWaveMembers.end();)
    it = atLastWave(it->first) ? std::next(it) : lastWaveMembers.erase(it);
}

std::size_t lastWaveNotesKept() {
  return lastWaveMembers.size();
}

void resetLastWaveMembers() {
  lastWaveMembers.clear();
}
