// The admin command on a character's missions, and how the admin commands
// show an active mission.
#pragma once

#include <string>

#include "common/admin_reply.h"
#include "missions/mission_state.h"

// "vexa mission NAME clear": ends the character's active trade and PvE
// missions in memory and in the store, online or not, and names each one it
// ended; the player, when online, is told. Wave ships already out stay in
// space and the offers stay on the mission boards, as after "/clearmission";
// the answer counts them.
void missionAdminCommand(AdminReply& reply, AdminArguments arguments);

// An active trade mission for an operator: "commodity_luxury to
// Ku01_02_Base, 0 of 117 delivered, reward 102488".
std::wstring tradeMissionFacts(const TradeMission& mission);

// An active PvE mission for an operator: "KILL in Li01, 0 of 3 waves
// spawned, not triggered, reward 231250" ("encounter" for an encounter).
std::wstring pveMissionFacts(const PveMission& mission);
