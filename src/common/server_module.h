// The game's server.dll as the plugin finds it in the host process.
#pragma once

#include "platform/host.h"

// server.dll's handle, looked up once when the start-up has not set it.
HMODULE serverModuleHandle();
