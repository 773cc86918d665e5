// The one way back to a freshly loaded plugin, for hosts that load it once and
// run it many times over (tests, benchmarks, fuzzers). Every module's mutable
// state is reset by its owner; a new piece of state joins here.
#pragma once

// Brings the plugin back to the state just after the library was loaded and
// before the settings were read: disabled, no database settings and no kept
// connection, guards at their defaults, empty registries, timers not yet run,
// catalogue empty and no resource library loaded, and the trade log's lines
// written (its thread starts again at the next trade). Two things outlive it on
// purpose: the tally of unexpected errors (a count over the whole process) and
// the route index (a cache that rebuilds itself when the catalogue changes).
void resetPlugin();

// resetPlugin() except the read-only game data: the catalogue and the resource
// libraries stay as loaded, for fixtures that load the game tree once.
void resetPluginKeepingGameData();

// Only what a running plugin gathers while players play: missions, spawned
// ships, waypoints, waiting launcher messages, the buoys standing, the timers'
// last runs, the guards' cooldowns and the group members noted at the last PvE
// waves. The settings, the NPC file and the catalogue stay, so the plugin runs
// on as started (for fuzzers that replay many inputs on one started server).
void resetPluginRegistries();
