// Reputations: handles with an affiliation, feelings towards groups and
// attitudes towards other reputations. Groups come from initialworld.ini.
#include <string>

#include "game/world.h"
#include "platform/game.h"

namespace pub::Reputation {

int Alloc(int& reputation, const FmtStr& scannerName, const FmtStr& pilotName) {
  reputation = sim::newReputation();
  sim::ReputationState& state = sim::world().reputations[reputation];
  state.scannerName = scannerName;
  state.pilotName = pilotName;
  return 0;
}

int GetReputationGroup(uint& group, const char* nickname) {
  const sim::ReputationGroup* found = nickname ? sim::groupByNickname(nickname) : nullptr;
  group = found ? found->id : 0;
  return found ? 0 : 1;
}

int SetAffiliation(int reputation, uint group) {
  sim::ReputationState* state = sim::reputation(reputation);
  if (!state) return 1;
  state->affiliation = group;
  return 0;
}

int SetAttitude(int fromReputation, int toReputation, float attitude) {
  sim::ReputationState* state = sim::reputation(fromReputation);
  if (!state || !sim::reputation(toReputation)) return 1;
  state->attitudes[toReputation] = attitude;
  sim::world().attitudeChanges.push_back({fromReputation, toReputation, attitude});
  return 0;
}

int GetAffiliation(int reputation, uint& group) {
  const sim::ReputationState* state = sim::reputation(reputation);
  group = state ? state->affiliation : sim::kNoGroup;
  return state ? 0 : 1;
}

// An explicit feeling of the reputation first; otherwise the feeling of the
// group it belongs to, as initialworld.ini gives it; otherwise neutral.
int GetGroupFeelingsTowards(int reputation, uint group, float& attitude) {
  attitude = 0.0f;
  const sim::ReputationState* state = sim::reputation(reputation);
  const sim::ReputationGroup* target = sim::groupByID(group);
  if (!state || !target) return 1;
  if (auto it = state->groupFeelings.find(group); it != state->groupFeelings.end()) {
    attitude = it->second;
    return 0;
  }
  if (const sim::ReputationGroup* own = sim::groupByID(state->affiliation)) {
    for (const auto& [nickname, feeling] : own->feelings)
      if (sim::groupByNickname(nickname) == target) attitude = feeling;
  }
  return 0;
}

}  // namespace pub::Reputation
