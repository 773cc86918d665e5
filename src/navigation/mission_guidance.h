// Group help for missions: the route to a mission point for a group, NPC
// ships made hostile to a group, and for an active PvE mission when its
// holder leaves a base all of these and the on-screen objective.
#pragma once

#include <list>
#include <string>

#include "platform/game.h"
#include "platform/host.h"

// The resource string of the objective of "KILL" missions.
inline constexpr uint kKillObjectiveResource = 328240;

// Routes every member of the leader's group who is in the leader's system to
// the target point.
void setGroupWaypoint(uint leaderID, uint targetSystem, const Vector& targetPosition);
// Sets the attitude of an NPC ship towards every member.
void setGroupAttitude(const std::list<GROUP_MEMBER>& members, uint npcShipID, float attitude);

// Once the client's active mission has spawned waves, sets every one of its
// live wave ships hostile (-0.9) towards each of `members`.
void makeMissionNpcsHostile(uint clientID, const std::list<GROUP_MEMBER>& members);

// Host callback 81: for the holder of an active PvE mission, routes his group
// to the mission point, makes its wave ships hostile to the group and shows
// the objective of a "KILL" mission.
void refreshMissionGuidance(uint clientID);
