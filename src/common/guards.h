// The economy guards of the [Guards] section: rules an operator switches on
// against players who farm credits or XP without the work. Every default
// keeps the game as it plays without the section.
#pragma once

#include <optional>
#include <string>

// The guards as the settings file set them.
struct Guards {
  // A PvE mission pays only the members who were in the holder's group when
  // its last wave appeared and who are in the mission's system at completion.
  bool pvePayPresentOnly = false;
  // A PvE mission pays only the members in space in the mission's system at
  // completion; a member docked there is not paid.
  bool pvePayInSpaceOnly = false;
  // Seconds before the same character may start /enc again; 0: no wait.
  unsigned encounterCooldown = 0;
  // Seconds in which another kill of the same victim by the same killer
  // earns no XP; 0: every kill earns.
  unsigned pvpXpCooldown = 0;
  // False: killing a member of one's own group earns no XP.
  bool pvpXpSameGroup = true;
  // True: a buoy order pays the tax of the system the buoy is placed in, not
  // of the system the order names.
  bool taxOwnSystem = false;
  // Buoys one character may have standing at once; 0: no limit.
  unsigned buoyLimit = 0;
  // Stations ("/base") one character may have standing at once; 0: no limit.
  unsigned baseLimit = 0;
  // Points one player's waypoint list holds; 0: kMaxWaypointsWithoutLimit.
  unsigned waypointLimit = 0;
};

// The points a waypoint list holds when WaypointLimit is 0: more than any
// launcher sends, few enough that message 119 stays small.
constexpr unsigned kMaxWaypointsWithoutLimit = 1000;

// The guards in force (the defaults until the settings are read).
extern Guards guards;

// The guards that differ from their defaults, "KEY = VALUE" for each in the
// order of [Guards], joined by ", "; empty when every guard has its default.
std::wstring guardsSet();

// Back to the defaults.
void resetGuards();

// The most points one player's waypoint list keeps.
unsigned waypointCapacity();

// A flag of the settings file: true/false, yes/no, on/off or 1/0 in any
// letter case; nothing for any other text.
std::optional<bool> readSettingFlag(const std::string& value);

// What setGuard made of one line of [Guards].
enum class GuardLine { Set, UnknownKey, BadValue };

// Sets the guard named key (in any letter case) from its value: booleans are
// true/false, yes/no, on/off or 1/0 in any letter case; numbers are plain
// decimal digits up to 2,147,483,647. A bad value sets the guard's default.
GuardLine setGuard(const std::string& key, const std::string& value);

// The console line (Windows-1252 text of the file widened) for a line of
// [Guards] that setGuard did not take: the key, the value and the default used,
// or the unknown key with the nearest guard's name (util/nearest_name.h).
std::wstring guardLineMessage(GuardLine result, const std::string& key, const std::string& value);
