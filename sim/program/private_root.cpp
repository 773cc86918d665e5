#include "program/private_root.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "os/temporary_folder.h"
#include "output/text.h"
#include "platform/game.h"

namespace sim {

namespace fs = std::filesystem;

PrivateRoot::PrivateRoot(const fs::path& root) {
  path_ = makeTemporaryFolder("vexa-sim-");
  const fs::path source = fs::absolute(root);
  fs::copy(source / "EXE", path_ / "EXE", fs::copy_options::recursive);
  if (!fs::exists(source / "DATA")) return;
#ifdef _WIN32
  // The runtime's file system library does not know links on Windows: it would
  // remove the linked tree's files with the run folder. The data is copied.
  fs::copy(source / "DATA", path_ / "DATA", fs::copy_options::recursive);
#else
  fs::create_directory_symlink(source / "DATA", path_ / "DATA");
#endif
}

PrivateRoot::~PrivateRoot() {
  removeFolderTree(path_);
}

namespace {

// The lines of an INI text from its first section on, without the sections
// [Config] and [SQL] (in any letter case).
std::string sectionsOtherThanConfigAndSql(const std::string& text) {
  std::string kept;
  bool keep = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    at = end;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '[') {
      const std::size_t close = line.find(']', first);
      const std::string name =
          asciiLower(line.substr(first + 1, close == std::string::npos ? 0 : close - first - 1));
      keep = close != std::string::npos && name != "config" && name != "sql";
    }
    if (keep) kept += line;
  }
  if (!kept.empty() && kept.back() != '\n') kept += '\n';
  return kept;
}

}  // namespace

void PrivateRoot::writePluginSettings(const DbSettings& database, SqlMode mode) const {
  const fs::path folder = path_ / "EXE" / "flhook_plugins" / "VEXA";
  fs::create_directories(folder);
  std::string others;
  if (std::ifstream in(folder / "config.cfg", std::ios::binary); in) {
    others = sectionsOtherThanConfigAndSql(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // The same bytes on every platform.
  std::ofstream out(folder / "config.cfg", std::ios::trunc | std::ios::binary);
  out << "[Config]\nEnabled = true\n\n";
  if (!others.empty()) out << others << "\n";
  out << "[SQL]\n"
      << sqlModeLines(mode) << "SQLServerIP = " << database.host << "\n"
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
