// Text from outside the plugin as one value of a launcher message: every
// separator of the message and every line end becomes "_", nothing else
// changes; and the character sheet (message 99) keeps a skill tree text with
// separators in its one field.
#include "channel/launcher_text.h"

#include <gtest/gtest.h>

#include <string>

#include "channel/character_requests.h"

namespace {

TEST(LauncherText, SeparatorsAndLineEndsBecomeUnderscores) {
  static const struct {
    std::string text;
    const char* separators;
    std::string value;
  } cases[] = {
      {"E;Reward:9|MissionID:X", ";|:", "E_Reward_9_MissionID_X"},
      {"E;Reward:9|MissionID:X", ";,", "E_Reward:9|MissionID:X"},
      {"A,B;C", ";,", "A_B_C"},
      {"A,B;C", ";|:", "A,B_C"},
      {"Line\nEnd\r", "", "Line_End_"},
      {"\r\n", ";", "__"},
      {"J\xFCrgen [X] <&> \"q\" 'x' _", ";|:,", "J\xFCrgen [X] <&> \"q\" 'x' _"},
      {std::string("nul\0byte", 8), ";", std::string("nul\0byte", 8)},
      {"", ";|:", ""},
      {";;;", ";", "___"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(launcherValue(c.text, c.separators), c.value);
  }
}

TEST(LauncherText, CharacterSheetKeepsTheSkillTreeInItsField) {
  CharacterSheet sheet;
  sheet.xp = 7;
  sheet.skillTree = "PVE;XP:99\nX";
  EXPECT_EQ(
      formatCharacterSheet(sheet),
      "XP:7;SkillTree:PVE_XP_99_X;TradeCreditsBoost:0;AutoTradeWaypoint:0;PVEKillReward:0;"
      "WayPointBot:0;TradeCreditsDataXP:0;AutoWaypointDataXP:0;PveKillRewardDataXP:0;WayPointDataXP:0;");
}

}  // namespace
