/*
 * Gives a run a throwaway game root: EXE is copied so that changes stay in the copy, while DATA is
 * only linked. The plugin's config.cfg is written below the copied EXE, and pluginDatabaseSettings
 * reads the same file through a path relative to EXE.
 */
#include "private_root.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/game.h"

namespace sim {

namespace fs = std::filesystem;

PrivateRoot::PrivateRoot(const fs::path& root) {
  // mkdtemp overwrites the six X in place, so the string holds the real folder name afterwards.
  std::string pattern = (fs::temp_directory_path() / "vexa-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  // A relative link target would be resolved from the link's own folder, not from the working
  // directory.
  const fs::path source = fs::absolute(root);
  fs::copy(source / "EXE", path_ / "EXE", fs::copy_options::recursive);
  if (fs::exists(source / "DATA")) fs::create_directory_symlink(source / "DATA", path_ / "DATA");
}

PrivateRoot::~PrivateRoot() {
  std::error_code error;
  // remove_all deletes the DATA link without following it, and the error code keeps the destructor
  // from throwing.
  fs::remove_all(path_, error);
}

void PrivateRoot::writePluginSettings(const DbSettings& database) const {
  const fs::path folder = path_ / "EXE" / "flhook_plugins" / "VEXA";
  fs::create_directories(folder);
  std::ofstream out(folder / "config.cfg", std::ios::trunc);
  out << "[Config]\nEnabled = true\n\n[SQL]\n"
      << "SQLServerIP = " << database.host << "\n"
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
  // Each key sets one bit, five in all. Without the port the result is 0x1D and the call fails,
  // though the fields found are already stored.
  return seen == 0x1F;
}

}  // namespace sim
