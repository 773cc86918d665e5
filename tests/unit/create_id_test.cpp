/*
 * Checks CreateID against known IDs, then its treatment of letter case and of bytes above ASCII.
 * The IDs must match exactly, since other tests and the game data look up bases, systems and goods
 * by them.
 */
#include <gtest/gtest.h>

#include "platform/game.h"

TEST(CreateId, KnownNicknames) {
  static const struct {
    const char* nickname;
    uint id;
  } cases[] = {
      {"li_elite", 3074863431u},          {"li_fighter", 2650442112u},
      {"ge_fighter", 2151746432u},        {"commodity_gold", 2866206539u},
      {"li01_01_base", 2804956685u},      {"Li01_to_Li05", 2293678337u},
      {"St01_to_St02_hole", 2926089285u}, {"", 0x80000000u},
  };
  for (const auto& c : cases) EXPECT_EQ(CreateID(c.nickname), c.id) << c.nickname;
}

TEST(CreateId, IgnoresLetterCase) {
  EXPECT_EQ(CreateID("LI01_01_BASE"), CreateID("li01_01_base"));
  EXPECT_EQ(CreateID("Commodity_Gold"), 2866206539u);
}

TEST(CreateId, BytesAboveAsciiAreHashedAsUnsigned) {
  // Only A-Z fold; a Windows-1252 capital stays distinct from its small letter.
  EXPECT_NE(CreateID("\xC4"), CreateID("\xE4"));
  // The top bit is set, as in the IDs of the table above.
  EXPECT_GE(CreateID("\xC4"), 0x80000000u);
}
