// The launcher's character requests: the character sheet and skill level-ups.
#pragma once

#include <string>
#include <string_view>

#include "db/progress_store.h"
#include "platform/host.h"

// What the character sheet shows of one character.
struct CharacterSheet {
  int64_t xp = 0;
  std::string skillTree;
  SkillLevels levels;
  int32_t nextLevelCost[4] = {};  // PVE1..PVE4: XP the next level costs, 0 past the last
};

// The text of message 99, one line without line end; a ";", ":" or line end
// in the skill tree text becomes "_".
std::string formatCharacterSheet(const CharacterSheet& sheet);

// Request "c": "LVLUP:" and a skill's display name upgrades it as "/skill"
// does; anything else sends the sheet (nothing while choosing a character).
void handleCharacterRequest(uint clientID, std::string_view text);
