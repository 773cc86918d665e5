// What a destroyed ship earns: kill and death counters, XP, the PVE Kill
// Reward Boost credits and the bounty on the victim.
#pragma once

#include "platform/game.h"

// XP a player earns for destroying another player.
inline constexpr int32_t kPvpKillXp = 500;

// The XP for an NPC kill at a PVE Kill Reward Boost level.
int32_t npcKillXp(int32_t pveKillRewardLevel);

// Handles one destroyed ship (host callback 156); `killed` is the host's flag,
// only 1 counts. Catches every error itself.
void handleShipDestroyed(const DamageList* damage, CShip* ship, uint killed);
