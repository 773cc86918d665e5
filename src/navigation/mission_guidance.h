// Group help for an active PvE mission when its holder leaves a base: the
// route to the mission point for his group, the mission's wave ships made
// hostile to the whole group, and the on-screen objective.
#pragma once

#include <list>

#include "platform/host.h"

// The resource string of the objective of "KILL" missions.
inline constexpr uint kKillObjectiveResource = 328240;

// Once the client's active mission has spawned waves, sets every one of its
// live wave ships hostile (-0.9) towards each of `members`.
void makeMissionNpcsHostile(uint clientID, const std::list<GROUP_MEMBER>& members);

// Host callback 81: for the holder of an active PvE mission, routes his group
// to the mission point, makes its wave ships hostile to the group and shows
// the objective of a "KILL" mission.
void refreshMissionGuidance(uint clientID);
