// A plugin for tests of the host: it registers the chat, user-command, tick and
// base-enter callbacks at one priority, writes "<name> <callback> found <code>"
// to the console on every call (the return code as the host left it), and
// then leaves the return code the test chose for that callback.
//
// Include it from a plugin source after defining RECORDING_PLUGIN_NAME (a wide
// text) and RECORDING_PLUGIN_PRIORITY.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/host.h"

#ifdef _WIN32
#define RECORDING_EXPORT extern "C" __declspec(dllexport)
#else
#define RECORDING_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

PLUGIN_RETURNCODE returnCode = DEFAULT_RETURNCODE;
constexpr int kKeepCode = -1;
int resultFor[256];  // by callback ID; kKeepCode leaves the code as found

void record(int callbackID) {
  ConPrint(std::wstring(RECORDING_PLUGIN_NAME) + L" " + std::to_wstring(callbackID) + L" found " +
           std::to_wstring(static_cast<int>(returnCode)) + L"\n");
  if (resultFor[callbackID] != kKeepCode) returnCode = static_cast<PLUGIN_RETURNCODE>(resultFor[callbackID]);
}

void onSubmitChat(uint, unsigned long, const void*, uint, int) {
  record(PLUGIN_HkIServerImpl_SubmitChat);
}
bool onUserCommand(uint, const std::wstring&) {
  record(PLUGIN_UserCmd_Process);
  return returnCode == SKIPPLUGINS_NOFUNCTIONCALL;
}
int onUpdate() {
  record(PLUGIN_HkIServerImpl_Update);
  return 0;
}
void onBaseEnter(uint, uint) {
  record(PLUGIN_HkIServerImpl_BaseEnter_AFTER);
}

}  // namespace

RECORDING_EXPORT PLUGIN_INFO* Get_PluginInfo() {
  auto* info = new PLUGIN_INFO;
  info->sName = info->sShortName = wstos(RECORDING_PLUGIN_NAME);
  info->ePluginReturnCode = &returnCode;
  const int priority = RECORDING_PLUGIN_PRIORITY;
  info->lstHooks = {
      {reinterpret_cast<void*>(&onSubmitChat), PLUGIN_HkIServerImpl_SubmitChat, priority},
      {reinterpret_cast<void*>(&onUserCommand), PLUGIN_UserCmd_Process, priority},
      {reinterpret_cast<void*>(&onUpdate), PLUGIN_HkIServerImpl_Update, priority},
      {reinterpret_cast<void*>(&onBaseEnter), PLUGIN_HkIServerImpl_BaseEnter_AFTER, priority},
  };
  return info;
}

// The return code the plugin leaves after a callback (kKeepCode: none).
RECORDING_EXPORT void RecordingPlugin_SetResult(int callbackID, int code) {
  resultFor[callbackID & 0xFF] = code;
}

// Every callback leaves 0 again.
RECORDING_EXPORT void RecordingPlugin_Reset() {
  for (int& code : resultFor) code = DEFAULT_RETURNCODE;
  returnCode = DEFAULT_RETURNCODE;
}

// rand() as the plugin sees it.
RECORDING_EXPORT int RecordingPlugin_Rand() {
  return std::rand();
}
