// The plugin's settings: the [Config] and [SQL] sections of config.cfg, read
// when the host asks for them (callback 191), and the start-up database work.
#pragma once

#include <string>

// The settings file, relative to the server's working directory.
inline constexpr const char* kSettingsPath = ".\\flhook_plugins\\VEXA\\config.cfg";
// The plugin's log file (util/console.h), beside it.
inline constexpr const char* kLogPath = ".\\flhook_plugins\\VEXA\\vexa.log";

// Back to the value at load: no settings load has found a database section.
void resetSettings();

// Why the plugin is disabled after the last load, in one line; empty while it
// is enabled.
const std::wstring& disabledReason();

// Reads the settings file afresh (nothing of an earlier load is kept), tests
// and prepares the database for each complete [SQL] section, loads the NPC
// file when the plugin is enabled and ready, and leaves the plugin disabled
// otherwise. Every step reports on the console; after the load's own lines
// come the lines that explain it: what was read, each value not understood,
// each start-up database error with the address tried, and why the plugin
// is disabled.
void loadSettings();
