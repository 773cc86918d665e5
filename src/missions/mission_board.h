// The mission board: the trade and PvE offers a character gets at a base on
// its first docking there, and how they are made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/goods.h"
#include "missions/mission_state.h"

// Host callback 18: creates the character's offers at the base once, and
// announces them whenever both lists there are non-empty.
void onBaseEnter(uint baseID, uint clientID);

// Up to `count` offerable goods of the base's market in random order (fewer
// when goods marked as not for missions were skipped).
std::vector<MarketGoodEntry> selectMissionGoods(uint baseID, int count);

// Up to `count` trade offers of the base for the client, one per selected good,
// to destinations chosen by the route planner from the client's system.
std::vector<TradeMission> generateTradeMissions(uint clientID, uint baseID, int count);

// A trade offer's pay before the lucky draw doubles it: the base pay for the
// jumps times (1 + unit), in double precision, truncated toward zero.
int tradeReward(int jumps, double unit);

// The faction whose enemies a PvE mission fights: the base's owner when docked
// (baseFaction, by the rule of BaseOwnerAnyCase; maybe empty), the system's
// local faction in space, none in space in a system without PvE.
std::optional<std::string> encounterFaction(uint systemID, uint baseID);

// The PvE offers a board draws at a base; a draw without an enemy makes none.
inline constexpr int kPveDrawsPerBoard = 4;

// Up to four PvE offers at the base, each against an enemy faction of its own:
// four draws, of which those that find no enemy ship that can be spawned
// (missionShipKnown) make no offer; none when encounterFaction gives none.
std::vector<PveMission> generatePveMissions(uint clientID, uint baseID);
