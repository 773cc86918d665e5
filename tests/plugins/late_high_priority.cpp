// Loaded second, called first: priority 10.
#define RECORDING_PLUGIN_NAME L"high"
#define RECORDING_PLUGIN_PRIORITY 10
#include "recording_plugin.h"
