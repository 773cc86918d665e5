// The admin command on a character's missions.
#pragma once

#include "common/admin_reply.h"

// "vexa mission NAME clear": ends the character's active trade and PvE
// missions in memory and in the store, online or not; the player, when
// online, is told. Wave ships already out stay in space, as after
// "/clearmission".
void missionAdminCommand(AdminReply& reply, AdminArguments arguments);
