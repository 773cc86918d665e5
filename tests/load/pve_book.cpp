/*
 * Works in pairs of calls around a stretch of time: before() copies the active missions, after()
 * compares the copies with what is active now. A mission that reached its last wave gets its
 * group's names noted, and one that is gone or has another holder counts as ended. The notes
 * outlive the pair, since the last wave and the payment may fall in different stretches.
 */
#include "pve_book.h"

#include "game/world.h"
#include "util/utf8.h"

namespace {

// The server's group of the client: its members, or the client alone.
std::vector<uint> groupOf(uint client) {
  const sim::ClientState& c = sim::world().clients[client];
  return c.group.empty() ? std::vector<uint>{client} : c.group;
}

uint clientPlaying(const std::wstring& name) {
  // Ids start at 1, which leaves 0 free to mean that nobody plays the character.
  for (uint id = 1; id <= MAX_CLIENT_ID; ++id) {
    const sim::ClientState& c = sim::world().clients[id];
    if (c.connected && c.character == name) return id;
  }
  return 0;
}

}  // namespace

void PveBook::before() {
  before_.clear();
  for (const auto& [file, missions] : missionsByCharacter) {
    const PveMission& m = missions.activePve;
    if (!isEmpty(m)) before_[file] = {m.holderName, m.systemId, m.wavesSpawned, m.waves};
  }
}

void PveBook::after(const std::vector<sim::Event>& events) {
  // Completed missions, by the clients of their holders' groups.
  std::map<uint, std::pair<std::string, Seen>> completedFor;
  for (const auto& [file, seen] : before_) {
    const CharacterMissions* missions = findMissions(file);
    const PveMission* now = missions ? &missions->activePve : nullptr;
    const bool same = now && !isEmpty(*now) && now->holderName == seen.holder;
    // True just in the stretch that goes from, say, 2 of 3 waves to 3 of 3, so a member who joins
    // the group later is not added.
    if (same && now->wavesSpawned == now->waves && seen.wavesSpawned != seen.waves) {
      std::set<std::wstring>& names = lastWave_[file];
      names.clear();
      if (const uint holder = clientPlaying(seen.holder))
        for (uint member : groupOf(holder)) names.insert(sim::world().clients[member].character);
    }
    if (same) continue;
    if (const uint holder = clientPlaying(seen.holder))
      for (uint member : groupOf(holder)) completedFor[member] = {file, seen};
  }
  for (const sim::Event& e : events) {
    if (e.tag.rfind("chat ", 0) != 0 || e.text.rfind("Mission successfully completed! Reward: ", 0) != 0)
      continue;
    ++payments_;
    const sim::ClientState& member = sim::world().clients[e.client];
    const auto mission = completedFor.find(e.client);
    bool present = false;
    if (mission != completedFor.end()) {
      const auto noted = lastWave_.find(mission->second.first);
      // Needs the name in the note and the member in the mission's system, as the world stands
      // after the stretch.
      present = noted != lastWave_.end() && noted->second.count(member.character) != 0 &&
                member.systemID == mission->second.second.systemId;
    }
    if (present) continue;
    ++absentPaid_;
    if (absent_.size() < 10)
      absent_.push_back(toUtf8(member.character) + " paid for the mission of " +
                        (mission == completedFor.end() ? std::string("nobody in his group")
                                                       : toUtf8(mission->second.second.holder)));
  }
  // A note lives until its mission ends.
  for (auto it = lastWave_.begin(); it != lastWave_.end();) {
    // Runs after the payments are judged, because a completed mission is no longer active and its
    // note goes here.
    const CharacterMissions* missions = findMissions(it->first);
    const bool atLastWave = missions && !isEmpty(missions->activePve) &&
                            missions->activePve.wavesSpawned == missions->activePve.waves;
    it = atLastWave ? std::next(it) : lastWave_.erase(it);
  }
}
