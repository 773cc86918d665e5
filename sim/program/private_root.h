// A private copy of an install tree for one run: its own EXE folder (with the
// plugin's settings file written anew for the run's database) and the game data shared read-only by a
// link, removed when the run ends. Parallel runs so never see each other's
// files.
#pragma once

#include <filesystem>
#include <string>

#include "program/database.h"
#include "program/sql_mode.h"

namespace sim {

class PrivateRoot {
 public:
  // Copies `root`/EXE into a new temporary folder and links `root`/DATA there
  // (copies it on Windows).
  explicit PrivateRoot(const std::filesystem::path& root);
  ~PrivateRoot();
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes flhook_plugins/VEXA/config.cfg: enabled, with the database settings
  // headed by the lines of `mode` (so that a line a script adds further down the
  // section overrides them), and every other section of the tree's own file as
  // it stands there.
  void writePluginSettings(const DbSettings& database, SqlMode mode = SqlMode::PerOperation) const;

 private:
  std::filesystem::path path_;
};

// The database settings of the plugin's settings file under the working
// directory ([SQL] section); false when the file or any of the keys is missing.
bool pluginDatabaseSettings(DbSettings& settings);

}  // namespace sim
