// The host callbacks of the plugin: one thin handler per event that resets the
// return code and hands the event to the feature that owns it.
#pragma once

#include <string>

#include "platform/game.h"

void OnLoadSettings();
bool OnUserCommand(uint clientID, const std::wstring& command);
void OnCharacterSelect(const CHARACTER_ID& character, uint clientID);
void OnLoginAfter(const SLoginInfo& login, uint clientID);
void OnConnect(uint unused);
void OnCreateNewCharacterAfter(const SCreateCharacterInfo& character, uint clientID);
void OnSubmitChat(uint fromClientID, unsigned long size, const void* data, uint toClientID, int unused);
bool OnStartupAfter(uint unused);
void OnClearClientInfo(uint clientID);
int OnUpdate();
void OnShipDestroyed(DamageList* damage, CShip* ship, uint killed);
void OnBaseEnterAfter(uint baseID, uint clientID);
void OnGoodSell(const SGFGoodSellInfo& sale, uint clientID);
void OnGoodBuy(const SGFGoodBuyInfo& purchase, uint clientID);
void OnCharacterSelectAfter(const CHARACTER_ID& character, uint clientID);
void OnLocationExit(uint location, uint clientID);
void OnDestroyCharacter(const CHARACTER_ID& character, uint clientID);
void OnDestroyCharacterAfter(const CHARACTER_ID& character, uint clientID);
void OnCmdHelp(CCmds* cmds);
bool OnExecuteCommandString(CCmds* cmds, const std::wstring& line);

// One row of the hook table: a handler and the callback it is registered for.
struct HookEntry {
  void* handler;
  PLUGIN_CALLBACKS callback;
};

// The hook table, in registration order.
extern const HookEntry hookTable[20];
