/*
 * Serves the launcher's character sheet and its skill upgrades for the selected character. The
 * sheet is gathered from the progress store into a CharacterSheet and turned into text by
 * formatCharacterSheet, which touches no store itself. Upgrades are passed on to skillCommand
 * under the identifier that the table gives for the launcher's name.
 */
#include "channel/character_requests.h"
#include "db/store_memory.h"

#include "channel/client_channel.h"
#include "channel/launcher_text.h"
#include "channel/layout.h"
#include "common/player.h"
#include "progression/skills.h"
#include "util/text_format.h"

namespace {

// The skill names the launcher sends with "LVLUP:", and what they upgrade.
const struct {
  const char* launcherName;
  const wchar_t* identifier;
} kLaunchedSkills[] = {
    {"Trade Credits Boost", L"PVE1"},
    {"Auto Trade Waypoint", L"PVE2"},
    {"PVE Kill Reward", L"PVE3"},
    {"WayPoint Bot", L"PVE4"},
};

constexpr std::string_view kLevelUp = "LVLUP:";

// Message 99 separates fields by ";" and each key from its value by ":".
constexpr std::string_view kSheetSeparators = ";:";

void sendCharacterSheet(uint clientID) {
  const std::string charfile = activeCharacterFile(clientID);
  CharacterSheet sheet;
  // Values the store cannot supply fall back to defaults, here 0 XP and an empty skill tree, so
  // the sheet is sent anyway.
  sheet.xp = getXp(charfile).value_or(0);
  sheet.skillTree = getSkillTree(charfile).value_or(std::string());
  sheet.levels = valueOrEnd(getSkills(charfile));
  // levels, keys and nextLevelCost share one index, in the order PVE1 to PVE4; reordering one
  // alone would show a cost under the wrong skill.
  const int32_t levels[4] = {sheet.levels.tradecreditsboost, sheet.levels.autotradewaypoint,
                             sheet.levels.pvekillreward, sheet.levels.waypointbot};
  const char* const keys[4] = {"tradecreditsboost", "autotradewaypoint", "pvekillreward", "waypointbot"};
  // The cost asked for is that of the level after the current one: a skill at level 2 looks up
  // level 3.
  for (int i = 0; i < 4; ++i)
    sheet.nextLevelCost[i] = costForLevel(valueOrEnd(getSkillSettings(keys[i])), levels[i] + 1);
  sendPayload(clientID, kPayloadCharacter, formatCharacterSheet(sheet));
}

}  // namespace

std::string formatCharacterSheet(const CharacterSheet& sheet) {
  // The arguments fill the placeholders by position, so a new field has to be added at the same
  // place in both.
  return formatText(
      "XP:{};SkillTree:{};"
      "TradeCreditsBoost:{};AutoTradeWaypoint:{};PVEKillReward:{};WayPointBot:{};"
      "TradeCreditsDataXP:{};AutoWaypointDataXP:{};PveKillRewardDataXP:{};WayPointDataXP:{};",
      sheet.xp, launcherValue(sheet.skillTree, kSheetSeparators), sheet.levels.tradecreditsboost,
      sheet.levels.autotradewaypoint, sheet.levels.pvekillreward, sheet.levels.waypointbot,
      sheet.nextLevelCost[0], sheet.nextLevelCost[1], sheet.nextLevelCost[2], sheet.nextLevelCost[3]);
}

void handleCharacterRequest(uint clientID, std::string_view text) {
  // Both requests act for the selected character; without one they do nothing.
  if (HkIsInCharSelectMenu(clientID) || activeCharacterName(clientID).empty()) return;
  if (text.substr(0, kLevelUp.size()) == kLevelUp) {
    const std::string_view name = text.substr(kLevelUp.size());
    for (const auto& skill : kLaunchedSkills)
      if (name == skill.launcherName) skillCommand(clientID, skill.identifier);
    return;
  }
  sendCharacterSheet(clientID);
}
