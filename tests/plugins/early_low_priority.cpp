// Loaded first (its file name sorts first), called second: priority 5.
#define RECORDING_PLUGIN_NAME L"low"
#define RECORDING_PLUGIN_PRIORITY 5
#include "recording_plugin.h"
