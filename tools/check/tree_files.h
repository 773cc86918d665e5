// The files of an install tree that the data check names, as the operator
// finds them under the tree's root.
#pragma once

#include <string>

namespace check {

inline const char* const kUniverseFile = "DATA/UNIVERSE/universe.ini";
inline const char* const kPathFile = "DATA/UNIVERSE/systems_shortest_path.ini";
inline const char* const kInitialWorldFile = "DATA/initialworld.ini";
inline const char* const kFactionPropFile = "DATA/MISSIONS/faction_prop.ini";
inline const char* const kMarketFile = "DATA/EQUIPMENT/market_commodities.ini";
inline const char* const kGoodsFile = "DATA/EQUIPMENT/goods.ini";
inline const char* const kNpcFile = "EXE/flhook_plugins/VEXA/npc.cfg";
inline const char* const kFreelancerFile = "EXE/freelancer.ini";
inline const char* const kResourcesFile = "EXE/resources.dll";

// The label of a system's file as universe.ini names it ("systems\Li01\li01.ini").
std::string systemFileLabel(const std::string& universeRelative);

}  // namespace check
