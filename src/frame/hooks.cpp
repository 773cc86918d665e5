/*
 * Receives the host's events and passes each to the feature that deals with it. The handlers run
 * their work inside guardCallback, which gets the callback's name and, where a result is due, the
 * value to return if the work throws. Besides that result, a handler speaks to the host through
 * the shared pluginReturnCode, which decides whether the event goes on to others. hookTable at the
 * end ties each handler to its callback; a handler without a row there is not registered.
 */
#include "frame/hooks.h"

#include "accounts/account_characters.h"
#include "accounts/account_link.h"
#include "accounts/character_deletion.h"
#include "channel/client_requests.h"
#include "common/callback_boundary.h"
#include "common/player.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "frame/admin_commands.h"
#include "frame/commands.h"
#include "frame/patches.h"
#include "frame/plugin.h"
#include "frame/settings.h"
#include "frame/timers.h"
#include "missions/mission_board.h"
#include "missions/mission_commands.h"
#include "missions/stored_missions.h"
#include "missions/trade_progress.h"
#include "navigation/mission_guidance.h"
#include "navigation/waypoints.h"
#include "progression/kill_rewards.h"
#include "trade/trade_log.h"

// Every handler resets the return code before it hands the event on, so that a
// value left by an earlier callback never leaks into this one.

void OnLoadSettings() {
  guardCallback(__func__, [] { loadSettings(); });
}

// The return code is reset inside dispatchCommand, which also sets it when a row takes the line.
bool OnUserCommand(uint clientID, const std::wstring& command) {
  return guardCallback(__func__, false, [&] { return dispatchUserCommand(clientID, command); });
}

void OnCharacterSelect(const CHARACTER_ID&, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    checkAccountLink(clientID);
  });
}

void OnLoginAfter(const SLoginInfo&, uint clientID) {
  guardCallback(__func__, [&] { syncAccountCharacters(clientID); });
}

void OnConnect(uint) {
  // A single assignment, with no work that a guard would have to cover.
  pluginReturnCode = DEFAULT_RETURNCODE;
}

void OnCreateNewCharacterAfter(const SCreateCharacterInfo&, uint clientID) {
  guardCallback(__func__, [&] { syncAccountCharacters(clientID); });
}

void OnSubmitChat(uint fromClientID, unsigned long size, const void* data, uint toClientID, int) {
  guardCallback(__func__, [&] {
    // Reset first, so that a message which is not the launcher's, or one whose handling throws,
    // still goes on as ordinary chat.
    pluginReturnCode = DEFAULT_RETURNCODE;
    if (handleLauncherMessage(fromClientID, toClientID, size, data))
      pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
  });
}

bool OnStartupAfter(uint unused) {
  guardCallback(__func__, [&] { applyNewCharacterPatch(unused); });
  // Stands outside the guard: the host gets true even when the patch fails.
  return true;
}

void OnClearClientInfo(uint clientID) {
  guardCallback(__func__, [&] {
    resetClientWaypoints(clientID);
    forgetCharacterDeletion(clientID);
  });
}

int OnUpdate() {
  return guardCallback(__func__, 0, [] { return runTimers(); });
}

void OnShipDestroyed(DamageList* damage, CShip* ship, uint killed) {
  guardCallback(__func__, [&] { handleShipDestroyed(damage, ship, killed); });
}

void OnBaseEnterAfter(uint baseID, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    onBaseEnter(baseID, clientID);
  });
}

void OnGoodSell(const SGFGoodSellInfo& sale, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    // The sale is logged before the missions see it. Both calls share one guard, so an error while
    // logging also skips onGoodSold.
    logTrade(clientID, sale.iArchID, sale.iCount, "SELL");
    onGoodSold(sale, clientID);
  });
}

void OnGoodBuy(const SGFGoodBuyInfo& purchase, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    // A purchase names its goods in iGoodID where a sale uses iArchID. This handler is registered
    // for the callback after the purchase, the one for sales for the callback without AFTER.
    logTrade(clientID, purchase.iGoodID, purchase.iCount, "BUY");
    onGoodBought(purchase, clientID);
  });
}

void OnCharacterSelectAfter(const CHARACTER_ID&, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    // While the plugin is disabled no progress is loaded and no mission shown. Otherwise the load
    // comes first, ahead of the two calls that tell the player about missions.
    if (!pluginEnabled) return;
    loadCharacterProgress(activeCharacterFile(clientID));
    tellDroppedMissions(clientID);
    showActiveMissions(clientID);
  });
}

void OnLocationExit(uint, uint clientID) {
  guardCallback(__func__, [&] { refreshMissionGuidance(clientID); });
}

// A deletion is handled also while the plugin is disabled, as the character
// rows are kept then.
void OnDestroyCharacter(const CHARACTER_ID& character, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    // First half of a pair: the deletion is noted before the host carries it out and finished in
    // OnDestroyCharacterAfter. OnClearClientInfo drops what was noted for the client.
    noteCharacterDeletion(character, clientID);
  });
}

void OnDestroyCharacterAfter(const CHARACTER_ID& character, uint clientID) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    completeCharacterDeletion(character, clientID);
  });
}

void OnCmdHelp(CCmds* cmds) {
  guardCallback(__func__, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    if (cmds) addAdminHelp(*cmds);
  });
}

// A line the plugin takes is consumed: no later plugin and not the host's own
// commands see it. A command that fails on an error still ends as the host's
// convention asks, with a line "ERR ...", and stays the plugin's: the error
// itself is stopped and reported as at every callback.
bool OnExecuteCommandString(CCmds* cmds, const std::wstring& line) {
  // Taken here because inside a lambda __func__ would name the lambda's own call operator and not
  // this callback.
  const char* const callback = __func__;
  return guardCallback(callback, false, [&] {
    pluginReturnCode = DEFAULT_RETURNCODE;
    // Another's line returns false with the default return code, so the host and other plugins
    // still get it.
    if (!cmds || !isAdminCommandLine(line)) return false;
    // The inner guard keeps a failing command from ending the outer body, which would return false
    // and pass the line on. As the line is known to be the plugin's, dispatchAdminCommand itself
    // returns true, so false here can only mean that it threw.
    const bool ended = guardCallback(callback, false, [&] { return dispatchAdminCommand(*cmds, line); });
    if (!ended) AdminReply(*cmds).error(L"command failed, the server console names the error");
    // Set after the command has run, so nothing the command did to the return code can undo it.
    pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
    return true;
  });
}

// Deduces each handler's type, so one helper serves all signatures. The cast drops that type: the
// compiler no longer checks that a handler's parameters and result fit its callback, so each must
// be matched by hand.
template <typename Function>
static void* handlerAddress(Function* function) {
  return reinterpret_cast<void*>(function);
}

// The size is repeated in the header. A row too many fails to compile, while a row too few leaves
// an entry with a null handler. Change both numbers together with the rows.
const HookEntry hookTable[20] = {
    {handlerAddress(OnLoadSettings), PLUGIN_LoadSettings},
    {handlerAddress(OnUserCommand), PLUGIN_UserCmd_Process},
    {handlerAddress(OnCharacterSelect), PLUGIN_HkIServerImpl_CharacterSelect},
    {handlerAddress(OnLoginAfter), PLUGIN_HkIServerImpl_Login_AFTER},
    {handlerAddress(OnConnect), PLUGIN_HkIServerImpl_OnConnect},
    {handlerAddress(OnCreateNewCharacterAfter), PLUGIN_HkIServerImpl_CreateNewCharacter_AFTER},
    {handlerAddress(OnSubmitChat), PLUGIN_HkIServerImpl_SubmitChat},
    {handlerAddress(OnStartupAfter), PLUGIN_HkIServerImpl_Startup_AFTER},
    {handlerAddress(OnClearClientInfo), PLUGIN_ClearClientInfo},
    {handlerAddress(OnUpdate), PLUGIN_HkIServerImpl_Update},
    {handlerAddress(OnShipDestroyed), PLUGIN_ShipDestroyed},
    {handlerAddress(OnBaseEnterAfter), PLUGIN_HkIServerImpl_BaseEnter_AFTER},
    {handlerAddress(OnGoodSell), PLUGIN_HkIServerImpl_GFGoodSell},
    {handlerAddress(OnGoodBuy), PLUGIN_HkIServerImpl_GFGoodBuy_AFTER},
    {handlerAddress(OnCharacterSelectAfter), PLUGIN_HkIServerImpl_CharacterSelect_AFTER},
    {handlerAddress(OnLocationExit), PLUGIN_HkIServerImpl_LocationExit},
    {handlerAddress(OnCmdHelp), PLUGIN_CmdHelp_Callback},
    {handlerAddress(OnExecuteCommandString), PLUGIN_ExecuteCommandString_Callback},
    {handlerAddress(OnDestroyCharacter), PLUGIN_HkIServerImpl_DestroyCharacter},
    {handlerAddress(OnDestroyCharacterAfter), PLUGIN_HkIServerImpl_DestroyCharacter_AFTER},
};
