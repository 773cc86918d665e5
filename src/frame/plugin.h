// The plugin as the host sees it: the two exported functions, and the return
// code and enabled flag they share with every callback (common/plugin_state.h).
#pragma once

#include "common/plugin_state.h"
#include "platform/host.h"

// The functions a host looks up by name in the loaded library.
#ifdef _WIN32
#define VEXA_EXPORT extern "C" __declspec(dllexport)
#else
#define VEXA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// A new plugin description with the hook table; the host keeps it.
VEXA_EXPORT PLUGIN_INFO* Get_PluginInfo();
// The return code the last handler left.
VEXA_EXPORT PLUGIN_RETURNCODE Get_PluginReturnCode();
// Not the game server's: for a host that reads the database between
// callbacks (the simulator's checks). Waits until the write-behind queue is
// written and its results are in, and the trade log's lines are written;
// with `forget` non-zero the values kept in memory are read again when next
// needed.
VEXA_EXPORT void VexaSettleStore(int forget);
