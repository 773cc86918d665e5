#include "program/private_root.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "os/temporary_folder.h"
#include "output/text.h"
#include "platform/game.h"

namespace sim {

namespace fs = std::filesystem;

void copyInstallTree(const fs::path& root, const fs::path& to) {
  const fs::path source = fs::absolute(root);
  fs::create_directories(to);
  fs::copy(source / "EXE", to / "EXE", fs::copy_options::recursive);
  if (!fs::exists(source / "DATA")) return;
#ifdef _WIN32
  // The runtime's file system library does not know links on Windows: it would
  // remove the linked tree's files with the run folder. The data is copied.
  fs::copy(source / "DATA", to / "DATA", fs::copy_options::recursive);
#else
  fs::create_directory_symlink(source / "DATA", to / "DATA");
#endif
}

PrivateRoot::PrivateRoot(const fs::path& root) : path_(makeTemporaryFolder("vexa-sim-")) {
  copyInstallTree(root, path_);
}

PrivateRoot::~PrivateRoot() {
  removeFolderTree(path_);
}

namespace {

// A line's section header: not one, one that names a section (lowered), or a
// malformed one ("[" without "]").
struct Header {
  bool isHeader = false;
  std::optional<std::string> name;
};

Header headerOf(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] != '[') return {};
  const std::size_t close = line.find(']', first);
  if (close == std::string::npos) return {true, std::nullopt};
  return {true, asciiLower(line.substr(first + 1, close - first - 1))};
}

// The lowered key of a "key = value" line, or empty.
std::string keyOf(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return {};
  std::string key = line.substr(0, equals);
  key.erase(0, key.find_first_not_of(" \t"));
  key.erase(key.find_last_not_of(" \t") + 1);
  return asciiLower(key);
}

// What the settings file for a run keeps of the tree's own file.
struct TreeSettings {
  std::string configLines;    // the key lines of [Config] but its Enabled lines
  std::string otherSections;  // from the first section on, without [Config] and [SQL]
  std::string modeLines;      // the connection mode's lines of [SQL]
};

TreeSettings treeSettings(const std::string& text) {
  TreeSettings kept;
  std::optional<std::string> section;  // none before the first header and after a malformed one
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    at = end;
    if (const Header header = headerOf(line); header.isHeader) section = header.name;
    if (!section) continue;
    if (*section == "sql") {
      const std::string key = keyOf(line);
      if (key != "sqlkeepconnection" && key != "sqlwritebehind") continue;
      if (line.back() != '\n') line += '\n';
      kept.modeLines += line;
    } else if (*section == "config") {
      const std::string key = keyOf(line);
      if (key.empty() || key == "enabled") continue;
      if (line.back() != '\n') line += '\n';
      kept.configLines += line;
    } else {
      kept.otherSections += line;
    }
  }
  if (!kept.otherSections.empty() && kept.otherSections.back() != '\n') kept.otherSections += '\n';
  return kept;
}

}  // namespace

void writePluginSettings(const fs::path& tree, const DbSettings& database, std::optional<SqlMode> mode) {
  const fs::path folder = tree / "EXE" / "flhook_plugins" / "VEXA";
  fs::create_directories(folder);
  TreeSettings own;
  if (std::ifstream in(folder / "config.cfg", std::ios::binary); in)
    own = treeSettings(std::string(std::istreambuf_iterator<char>(in), {}));
  // The same bytes on every platform.
  std::ofstream out(folder / "config.cfg", std::ios::trunc | std::ios::binary);
  // The tree's own [Config] lines come first: a script that edits at
  // "Enabled = true" finds that line at the end of the section.
  out << "[Config]\n" << own.configLines << "Enabled = true\n\n";
  if (!own.otherSections.empty()) out << own.otherSections << "\n";
  out << "[SQL]\n"
      << (mode ? sqlModeLines(*mode) : own.modeLines) << "SQLServerIP = " << database.host << "\n"
      << "SQLServerPort = " << database.port << "\n"
      << "SQLServerUser = " << database.user << "\n"
      << "SQLServerPass = " << database.password << "\n"
      << "SQLServerDatabase = " << database.schema << "\n";
  if (!out) throw std::runtime_error("cannot write " + (folder / "config.cfg").string());
}

bool pluginDatabaseSettings(DbSettings& settings) {
  INI_Reader ini;
  if (!ini.open(".\\flhook_plugins\\VEXA\\config.cfg")) return false;
  int seen = 0;
  while (ini.read_header()) {
    if (!ini.is_header("SQL")) continue;
    while (ini.read_value()) {
      static const struct {
        const char* key;
        std::string DbSettings::*field;
      } keys[] = {{"SQLServerIP", &DbSettings::host},
                  {"SQLServerPort", &DbSettings::port},
                  {"SQLServerUser", &DbSettings::user},
                  {"SQLServerPass", &DbSettings::password},
                  {"SQLServerDatabase", &DbSettings::schema}};
      for (int i = 0; i < 5; ++i) {
        if (ini.is_value(keys[i].key)) {
          settings.*keys[i].field = ini.get_value_string(0);
          seen |= 1 << i;
        }
      }
    }
  }
  return seen == 0x1F;
}

}  // namespace sim
