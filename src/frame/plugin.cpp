/*
 * Describes the plugin to its host and lets a host settle pending database work.
 */
#include "frame/plugin.h"

#include "db/store_memory.h"
#include "db/write_behind.h"
#include "frame/hooks.h"
#include "trade/trade_log.h"

PLUGIN_INFO* Get_PluginInfo() {
  auto* info = new PLUGIN_INFO();
  info->sName = ">VEXA< Server Plugin";
  info->sShortName = ">VEXA< Server Plugin";
  info->bMayPause = true;
  info->bMayUnload = true;
  // A pointer, so the host can read what later handlers store there.
  info->ePluginReturnCode = &pluginReturnCode;
  for (const HookEntry& hook : hookTable) info->lstHooks.push_back({hook.handler, hook.callback, 0});
  return info;
}

PLUGIN_RETURNCODE Get_PluginReturnCode() {
  return pluginReturnCode;
}

void VexaSettleStore(int forget) {
  settleWriteBehind();
  flushTradeLog();
  // Last, so that values read again include the writes just settled.
  if (forget != 0) forgetStoreCaches();
}
