// A plugin for the test of how vexa-sim ends a run: it hooks nothing and says
// on the host's console when its library is unloaded. A host that unloads its
// plugins while it still runs shows that line; one that leaves the library to
// the process's end never does.
#include <string>

#include "platform/host.h"

extern "C" __attribute__((visibility("default"))) PLUGIN_INFO* Get_PluginInfo() {
  auto* info = new PLUGIN_INFO;
  info->sName = info->sShortName = "unload notice";
  return info;
}

namespace {
__attribute__((destructor)) void onLibraryUnload() {
  ConPrint(std::wstring(L"unload notice: unloaded\n"));
}
}  // namespace
