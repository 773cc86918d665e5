// A private copy of an install tree for one run: its own EXE folder (with the
// plugin's settings file written anew for the run's database) and the game
// data shared read-only by a link, removed when the run ends. Parallel runs so
// never see each other's files. The same copy, kept, is a prepared tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "program/database.h"
#include "program/sql_mode.h"

namespace sim {

// Copies `root`/EXE to `to`/EXE and links `root`/DATA there (copies it on
// Windows); `to` is made when missing.
void copyInstallTree(const std::filesystem::path& root, const std::filesystem::path& to);

// Writes `tree`/EXE/flhook_plugins/VEXA/config.cfg: enabled (after the other
// key lines of the tree's own [Config], as they stand), with the database
// settings headed by the lines of `mode` (without one: the tree's own lines of
// the connection mode, SQLKeepConnection and SQLWriteBehind, as they stand), so
// that a line a script adds further down the section overrides them, and every
// other section of the tree's own file as it stands there.
void writePluginSettings(const std::filesystem::path& tree, const DbSettings& database,
                         std::optional<SqlMode> mode);

class PrivateRoot {
 public:
  // Copies `root` into a new temporary folder (see copyInstallTree).
  explicit PrivateRoot(const std::filesystem::path& root);
  ~PrivateRoot();
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The copy's settings file for `database` (see sim::writePluginSettings).
  void writePluginSettings(const DbSettings& database, std::optional<SqlMode> mode) const {
    sim::writePluginSettings(path_, database, mode);
  }

 private:
  std::filesystem::path path_;
};

// The database settings of the plugin's settings file under the working
// directory ([SQL] section); false when the file or any of the keys is missing.
bool pluginDatabaseSettings(DbSettings& settings);

}  // namespace sim
