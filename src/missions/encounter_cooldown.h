// The EncounterCooldown guard: the wait between two /enc starts of one
// character. Only running waits are kept: an expired one is forgotten at the
// next /enc of anyone, so the table holds at most the characters that started
// an encounter within the last EncounterCooldown seconds.
#pragma once

#include <string>

// Whole seconds (rounded up) before the character may start /enc again; 0
// when he may now or the guard is off.
unsigned encounterSecondsLeft(const std::string& charfile);

// Starts the character's wait after an encounter was started.
void noteEncounterStarted(const std::string& charfile);

// The characters kept with a running wait.
std::size_t encounterCooldownsKept();

// Forgets every wait.
void resetEncounterCooldowns();
