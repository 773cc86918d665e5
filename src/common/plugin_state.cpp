/*
 * Holds the handler return code and enable flag that callbacks share.
 */
#include "common/plugin_state.h"

PLUGIN_RETURNCODE pluginReturnCode = DEFAULT_RETURNCODE;
bool pluginEnabled = false;

void resetPluginState() {
  pluginReturnCode = DEFAULT_RETURNCODE;
  pluginEnabled = false;
}
