// The plugin as the host sees it: the return code every callback leaves, the
// enabled flag, and the two exported functions.
#pragma once

#include "platform/host.h"

// The two functions the host looks up by name in the loaded library.
#ifdef _WIN32
#define VEXA_EXPORT extern "C" __declspec(dllexport)
#else
#define VEXA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The value the host reads after each handler: 0 goes on, 2 consumes.
extern PLUGIN_RETURNCODE pluginReturnCode;

// True only once the settings said so and the database section was complete.
extern bool pluginEnabled;

// A new plugin description with the hook table; the host keeps it.
VEXA_EXPORT PLUGIN_INFO* Get_PluginInfo();
// The return code the last handler left.
VEXA_EXPORT PLUGIN_RETURNCODE Get_PluginReturnCode();
