// The display names that mission texts use, from the game's resource strings.
#pragma once

#include <string>

#include "platform/host.h"

// The ids_name text of the good (by nickname); resource string 0 when unknown.
std::wstring goodName(const std::string& goodNickname);
// The strid_name text of the base; resource string 0 when unknown.
std::wstring baseName(uint baseID);
// The ids_name text of the faction (by nickname); resource string 0 when unknown.
std::wstring factionName(const std::string& factionNickname);
