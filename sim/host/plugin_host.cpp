#include "host/plugin_host.h"

#include <algorithm>
#include <filesystem>

#include "os/shared_library.h"

namespace sim {

std::vector<std::string> PluginHost::loadFolder(const std::string& folder) {
  std::vector<std::string> errors;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == kLibrarySuffix) files.push_back(entry.path());
  if (error) {
    errors.push_back("cannot read the plugin folder " + folder + ": " + error.message());
    return errors;
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string message = loadLibrary(file.string());
    if (!message.empty()) errors.push_back(std::move(message));
  }
  return errors;
}

std::string PluginHost::loadLibrary(const std::string& path) {
  // The library's load-time start-up runs while it is loaded.
  std::string error;
  void* library = openLibrary(path, error);
  if (!library) return "cannot load " + path + ": " + error;
  auto getInfo = reinterpret_cast<GetPluginInfoFunction>(librarySymbol(library, "Get_PluginInfo"));
  const std::string name = std::filesystem::path(path).filename().string();
  if (!getInfo) return name + " exports no Get_PluginInfo";
  auto plugin = std::make_unique<Plugin>();
  plugin->name = name;
  plugin->path = path;
  plugin->library = library;
  plugin->settle = reinterpret_cast<SettleStoreFunction>(librarySymbol(library, "VexaSettleStore"));
  plugin->info.reset(getInfo());
  if (!plugin->info) return name + ": Get_PluginInfo gave no description";
  addPlugin(std::move(plugin));
  return "";
}

void PluginHost::registerPlugin(GetPluginInfoFunction getInfo, const std::string& name,
                                SettleStoreFunction settle) {
  auto plugin = std::make_unique<Plugin>();
  plugin->name = name;
  plugin->settle = settle;
  plugin->info.reset(getInfo());
  addPlugin(std::move(plugin));
}

void PluginHost::addPlugin(std::unique_ptr<Plugin> plugin) {
  for (const PLUGIN_HOOKINFO& row : plugin->info->lstHooks)
    hooks_.push_back({plugin.get(), row.pFunc, row.eCallbackID, row.iPriority});
  transcript().add("plugin", plugin->name + ": " + plugin->info->sName + ", " +
                                 std::to_string(plugin->info->lstHooks.size()) + " hooks");
  plugins_.push_back(std::move(plugin));
}

void PluginHost::settleStores(bool forget) const {
  for (const std::unique_ptr<Plugin>& plugin : plugins_)
    if (plugin->settle) plugin->settle(forget ? 1 : 0);
}

void PluginHost::clear() {
  hooks_.clear();
  plugins_.clear();
}

std::vector<std::string> PluginHost::unloadAll() {
  std::vector<std::unique_ptr<Plugin>> unloading = std::move(plugins_);
  clear();
  std::vector<std::string> stayed;
  for (std::unique_ptr<Plugin>& plugin : unloading) {
    void* library = plugin->library;
    const std::string name = plugin->name;
    const std::string path = plugin->path;
    plugin.reset();  // its description is freed while its code is still there
    if (!library) continue;
    closeLibrary(library);
    if (loadedLibrary(path)) stayed.push_back(name);
  }
  return stayed;
}

std::vector<Hook> PluginHost::hooksFor(int callbackID) const {
  std::vector<Hook> found;
  for (const Hook& hook : hooks_)
    if (hook.callbackID == callbackID) found.push_back(hook);
  std::stable_sort(found.begin(), found.end(),
                   [](const Hook& a, const Hook& b) { return a.priority > b.priority; });
  return found;
}

PluginHost& pluginHost() {
  static PluginHost instance;
  return instance;
}

}  // namespace sim
