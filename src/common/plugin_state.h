// What every callback of the plugin shares with the host: the return code the
// host reads after each handler and the flag that switches the plugin on.
#pragma once

#include "platform/host.h"

// The value the host reads after each handler: 0 goes on, 2 consumes.
extern PLUGIN_RETURNCODE pluginReturnCode;

// True only once the settings said so and the database section was complete.
extern bool pluginEnabled;

// Back to the values at load: the default return code, disabled.
void resetPluginState();
