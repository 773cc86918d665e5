// The host's plugin registry: plugins loaded from shared objects or registered
// in-process, their hooks by callback ID and priority, and the raising of a
// callback the way the host does it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/world.h"
#include "output/transcript.h"
#include "platform/host.h"

namespace sim {

using GetPluginInfoFunction = PLUGIN_INFO* (*)();
// A plugin's VexaSettleStore: waits until what it queued for its database
// (and for its trade log) is written; with `forget` 1 it also reads again what
// it keeps in memory.
using SettleStoreFunction = void (*)(int forget);

struct Plugin {
  std::string name;  // the file name, or the name given for an in-process plugin
  std::string path;  // the library's path; empty for an in-process plugin
  void* library = nullptr;
  std::unique_ptr<PLUGIN_INFO> info;
  SettleStoreFunction settle = nullptr;  // none for a plugin without a database queue
};

struct Hook {
  const Plugin* plugin;
  void* function;
  int callbackID;
  int priority;
};

class PluginHost {
 public:
  // Loads every library of a folder ("*.so", on Windows "*.dll") in name
  // order; returns the error texts of the files that could not be loaded.
  std::vector<std::string> loadFolder(const std::string& folder);
  // Loads one library; an error text, or empty on success.
  std::string loadLibrary(const std::string& path);
  // Registers a plugin whose Get_PluginInfo (and VexaSettleStore, when given)
  // is linked into the process.
  void registerPlugin(GetPluginInfoFunction getInfo, const std::string& name,
                      SettleStoreFunction settle = nullptr);
  // Lets every plugin with a database queue write it out (see
  // SettleStoreFunction): after each script command, each server tick, and
  // around the checks that read the database.
  void settleStores(bool forget) const;
  // Forgets all plugins (loaded libraries stay mapped).
  void clear();
  // Forgets all plugins and gives back the loads of their libraries; the
  // names of those that the system still holds loaded afterwards.
  std::vector<std::string> unloadAll();

  const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }
  // The hooks of a callback ID, higher priority first; equal priorities keep
  // the order of registration.
  std::vector<Hook> hooksFor(int callbackID) const;

  // Calls every handler of a callback with the signature `Function`. Before
  // each handler the plugin's return code is set to 0; after it the code is
  // read: 1 skips the later plugins, 2 skips them and the game's handling,
  // 3 only the game's handling. Returns true when the game's handling is
  // skipped. An exception that escapes a handler is reported and ends that
  // handler only.
  template <typename Function, typename... Args>
  bool raise(int callbackID, Args&&... args) const {
    bool skipGame = false;
    for (const Hook& hook : hooksFor(callbackID)) {
      PLUGIN_RETURNCODE* code = hook.plugin->info->ePluginReturnCode;
      if (code) *code = DEFAULT_RETURNCODE;
      try {
        reinterpret_cast<Function>(hook.function)(args...);
      } catch (...) {
        transcript().add("error", "an exception escaped callback " + std::to_string(callbackID) + " of " +
                                      hook.plugin->name);
      }
      const PLUGIN_RETURNCODE result = code ? *code : DEFAULT_RETURNCODE;
      if (world().traceCallbacks)
        transcript().add("callback", std::to_string(callbackID) + " " + hook.plugin->name + " returned " +
                                         std::to_string(static_cast<int>(result)));
      if (result == SKIPPLUGINS_NOFUNCTIONCALL) return true;
      if (result == NOFUNCTIONCALL) skipGame = true;
      if (result == SKIPPLUGINS) break;
    }
    return skipGame;
  }

 private:
  void addPlugin(std::unique_ptr<Plugin> plugin);

  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::vector<Hook> hooks_;  // in registration order
};

// The host's plugin registry of the process.
PluginHost& pluginHost();

}  // namespace sim
