// The [Guards] section of config.cfg: what each line sets, what the console
// says of a line it cannot take, and that a rehash forgets removed guards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/guards.h"
#include "frame/plugin_reset.h"
#include "frame/settings.h"
#include "game/world.h"
#include "output/transcript.h"
#include "scratch_dir.h"

namespace {

TEST(Guards, EachLineSetsItsGuardOrSaysWhyNot) {
  // The edges of the table: 2147483647 is taken as a limit, while 2147483648, -5 and digits
  // followed by text are refused. Keys match in any letter case, and the message gives a known key
  // in its own spelling (baselimit becomes BaseLimit) but an unknown one as typed. A refused value
  // sets the default, which is true for PvpXpSameGroup and false or 0 for the others refused here.
  static const struct {
    const char* key;
    const char* value;
    GuardLine result;
    const wchar_t* message;
  } cases[] = {
      {"PvePayPresentOnly", "true", GuardLine::Set, L""},
      {"pvepaypresentonly", "YES", GuardLine::Set, L""},
      {"PvePayInSpaceOnly", "on", GuardLine::Set, L""},
      {"PvpXpSameGroup", "off", GuardLine::Set, L""},
      {"EncounterCooldown", "300", GuardLine::Set, L""},
      {"BuoyLimit", "2147483647", GuardLine::Set, L""},
      {"BaseLimit", "1", GuardLine::Set, L""},
      {"baselimit", "one", GuardLine::BadValue, L"GUARDS: BaseLimit = one is not understood, using 0\n"},
      {"EncounterCooldown", "2147483648", GuardLine::BadValue,
       L"GUARDS: EncounterCooldown = 2147483648 is not understood, using 0\n"},
      {"EncounterCooldown", "-5", GuardLine::BadValue,
       L"GUARDS: EncounterCooldown = -5 is not understood, using 0\n"},
      {"WaypointLimit", "5 points", GuardLine::BadValue,
       L"GUARDS: WaypointLimit = 5 points is not understood, using 0\n"},
      {"BuoyLimit", "", GuardLine::BadValue, L"GUARDS: BuoyLimit =  is not understood, using 0\n"},
      {"PvpXpSameGroup", "maybe", GuardLine::BadValue,
       L"GUARDS: PvpXpSameGroup = maybe is not understood, using true\n"},
      {"taxownsystem", "2", GuardLine::BadValue,
       L"GUARDS: TaxOwnSystem = 2 is not understood, using false\n"},
      {"PvpXPCooldwn", "600", GuardLine::UnknownKey,
       L"GUARDS: unknown key PvpXPCooldwn ignored (did you mean PvpXpCooldown?)\n"},
      {"Cooldown", "600", GuardLine::UnknownKey, L"GUARDS: unknown key Cooldown ignored\n"},
  };
  // The rows run in order on the one global guards object, with no reset between them; the checks
  // after the loop depend on that order.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    EXPECT_EQ(setGuard(c.key, c.value), c.result);
    EXPECT_EQ(guardLineMessage(c.result, c.key, c.value), c.message);
  }
  // The last line of each key decided: the good ones stand, a bad value gave
  // the default even after a good one.
  EXPECT_TRUE(guards.pvePayPresentOnly);
  EXPECT_TRUE(guards.pvePayInSpaceOnly);
  EXPECT_TRUE(guards.pvpXpSameGroup);
  // 300 was taken first, then 2147483648 and -5 were refused, and a refusal puts back 0.
  EXPECT_EQ(guards.encounterCooldown, 0u);
  EXPECT_EQ(guards.buoyLimit, 0u);
  EXPECT_EQ(guards.baseLimit, 0u);
  EXPECT_FALSE(guards.taxOwnSystem);
  resetGuards();
}

TEST(Guards, TheWaypointListHasALimitEvenWithoutTheGuard) {
  resetGuards();
  // A limit of 0 means that the guard is not set, and the capacity is then 1000 instead of none.
  EXPECT_EQ(waypointCapacity(), 1000u);
  guards.waypointLimit = 50;
  EXPECT_EQ(waypointCapacity(), 50u);
  resetGuards();
}

TEST(Guards, TheSettingsLoadReadsThemUncountedAndARehashForgetsThem) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "EXE");
  testing_support::WorkingDirectory cwd(dir.path() / "EXE");
  sim::reset();
  resetPlugin();
  // The file has no [SQL] section, so the load ends with the plugin disabled; the guards are read
  // all the same and keep their values.
  dir.write("EXE/flhook_plugins/VEXA/config.cfg",
            "[Config]\nEnabled = true\n[Guards]\nPvePayPresentOnly = true\nEncounterCooldown = 300\n"
            "PvpXpCooldown = ten\nBuoyLimit = 5\nBaseLimit = 1\nCheatsAllowed = no\n");
  loadSettings();
  // The messages of the guards come first, and their lines are not among the entries counted,
  // which stay at 0.
  EXPECT_EQ(sim::transcript().consoleText(),
            "GUARDS: PvpXpCooldown = ten is not understood, using 0\n"
            "GUARDS: unknown key CheatsAllowed ignored\n"
            "CONFIG LOADED: 0 ENTRYS\nPLUGIN DISABLED!\n"
            "VEXA: settings from .\\flhook_plugins\\VEXA\\config.cfg, no [SQL] section\n"
            "VEXA: disabled: no [SQL] section\n");
  EXPECT_TRUE(guards.pvePayPresentOnly);
  EXPECT_EQ(guards.encounterCooldown, 300u);
  EXPECT_EQ(guards.buoyLimit, 5u);
  EXPECT_EQ(guards.baseLimit, 1u);

  // The test resets nothing between the two loads: with the [Guards] section gone, loadSettings
  // itself must return the guards to their defaults.
  dir.write("EXE/flhook_plugins/VEXA/config.cfg", "[Config]\nEnabled = true\n");
  loadSettings();
  EXPECT_FALSE(guards.pvePayPresentOnly);
  EXPECT_EQ(guards.encounterCooldown, 0u);
  EXPECT_EQ(guards.buoyLimit, 0u);
  EXPECT_EQ(guards.baseLimit, 0u);
  resetPlugin();
}

}  // namespace
