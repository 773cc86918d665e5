// The play-out of accepted PvE missions and encounters: waves of hostile ships
// spawned around the holder once he reaches the mission point, and the payment
// of his group when every wave ship is gone.
#pragma once

#include <string>

#include "missions/mission_state.h"
#include "platform/game.h"

// Credits per PVE3 level added to each member's mission reward.
inline constexpr int kPveRewardBonusPerLevel = 10000;
// XP each member earns for a completed PvE mission.
inline constexpr int kPveCompletionXp = 500;

// Timer, every second whether the plugin is enabled or not: prunes the NPC
// registry, then moves every character's active PvE mission on by one step.
// A mission whose wave ships cannot be spawned ends there without pay, with a
// console line and "PvE mission ended: its enemy ships cannot be spawned. No
// reward is paid." to the holder.
void pveWaveTick();

// Spawns one wave of the character's active mission next to the holder's ship,
// tagged as that mission's own (a new tag at its first wave), makes each ship
// hostile to the holder's group and counts the wave; at the last wave notes
// who is in the group (PvePayPresentOnly). False, with nothing spawned, when
// the wave has ships and they cannot be spawned (missionShipKnown).
bool spawnWave(const std::string& charfile, CharacterMissions& missions, const Vector& shipPosition,
               const Matrix& shipOrientation);

// Completes the character's active mission once every wave is out and none of
// its own wave ships is left: pays every group member (with
// PvePayPresentOnly only those there at the last wave and in the system now,
// with PvePayInSpaceOnly only those in space there)
// the full reward with his own PVE3 bonus and 500 XP, takes the offer off its
// board and empties the mission. True when it completed.
bool checkPveCompletion(const std::string& charfile);
