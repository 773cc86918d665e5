// A run with a fresh database works on a private copy of the install tree's
// EXE folder, with the plugin's settings written for that database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "db/settings.h"
#include "frame/plugin_reset.h"
#include "frame/settings.h"
#include "game/world.h"
#include "platform/os.h"
#include "program/private_root.h"
#include "program/sql_mode.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PrivateRoot, CopiesExeLinksDataWritesTheSettingsAndGoesAway) {
  testing_support::ScratchDir tree;
  tree.write("EXE/freelancer.ini", "[Resources]\n");
  const std::string own =
      "; the tree's own settings\n[Config]\nEnabled = false\n; the owners\nBaseOwnerAnyCase = "
      "true\n[Guards]\n"
      "BuoyLimit = 5\n[sql]\nSQLServerIP = "
      "x\n"
      "[Other]\nkey = value";
  tree.write("EXE/flhook_plugins/VEXA/config.cfg", own);
  tree.write("DATA/initialworld.ini", "[Group]\n");
  fs::path copy;
  {
    sim::PrivateRoot root(tree.path());
    copy = root.path();
    EXPECT_TRUE(fs::exists(copy / "EXE" / "freelancer.ini"));
#ifdef _WIN32
    EXPECT_FALSE(fs::is_symlink(copy / "DATA"));  // copied: links are unknown to the runtime there
#else
    EXPECT_TRUE(fs::is_symlink(copy / "DATA"));
#endif
    EXPECT_TRUE(fs::exists(copy / "DATA" / "initialworld.ini"));
    root.writePluginSettings({"127.0.0.1", "3307", "user", "secret", "vexa_test_1"}, std::nullopt);
    EXPECT_EQ(testing_support::readFile(copy / "EXE/flhook_plugins/VEXA/config.cfg"),
              "[Config]\nBaseOwnerAnyCase = true\nEnabled = true\n\n[Guards]\nBuoyLimit = 5\n[Other]\nkey = "
              "value\n\n"
              "[SQL]\nSQLServerIP = 127.0.0.1\nSQLServerPort = 3307\n"
              "SQLServerUser = user\nSQLServerPass = secret\nSQLServerDatabase = vexa_test_1\n");
    // The tree itself is untouched.
    EXPECT_EQ(testing_support::readFile(tree.path() / "EXE/flhook_plugins/VEXA/config.cfg"), own);

    testing_support::WorkingDirectory cwd(copy / "EXE");
    sim::DbSettings read;
    ASSERT_TRUE(sim::pluginDatabaseSettings(read));
    EXPECT_EQ(read.host, "127.0.0.1");
    EXPECT_EQ(read.port, "3307");
    EXPECT_EQ(read.schema, "vexa_test_1");
  }
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(tree.path() / "DATA" / "initialworld.ini"));  // the link went, not the data
}

// The settings written for a connection mode put the plugin in that mode;
// without one they keep the tree's own mode, and a line that a script adds
// further down [SQL] wins over the mode's lines.
TEST(PrivateRoot, TheSettingsSelectTheConnectionModeAndAScriptsLaterLinesWin) {
  const std::string writeBehind = "SQLKeepConnection = true\n; the queue\nsqlwritebehind = true\n";
  const struct {
    std::string own;     // the mode's lines of the tree's [SQL] section
    const char* option;  // --sql-mode, or none
    const char* plugin;  // the plugin's name of the mode it runs in
  } cases[] = {{"", "per-operation", "one connection per operation"},
               {"", "kept", "kept connection"},
               {"", "write-behind", "write-behind queue"},
               {writeBehind, "per-operation", "one connection per operation"},
               {writeBehind, "kept", "kept connection"},
               {"", nullptr, "one connection per operation"},
               {"SQLKeepConnection = true\n", nullptr, "kept connection"},
               {writeBehind, nullptr, "write-behind queue"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option ? c.option : "the tree's mode") + " on [SQL] " + c.own);
    std::optional<sim::SqlMode> mode;
    if (c.option) {
      mode = sim::parseSqlMode(c.option);
      ASSERT_TRUE(mode);
    }
    testing_support::ScratchDir tree;
    tree.write("EXE/freelancer.ini", "[Resources]\n");
    tree.write("EXE/flhook_plugins/VEXA/config.cfg",
               "[SQL]\n" + c.own + "SQLServerIP = elsewhere\nSQLServerDatabase = other\n");
    sim::PrivateRoot root(tree.path());
    root.writePluginSettings({"127.0.0.1", "1", "user", "secret", "vexa_test_1"}, mode);
    testing_support::WorkingDirectory cwd(root.path() / "EXE");
    sim::reset();
    resetPlugin();
    loadSettings();
    EXPECT_STREQ(connectionModeName(), c.plugin);
    sim::DbSettings read;
    EXPECT_TRUE(sim::pluginDatabaseSettings(read));
    EXPECT_EQ(read.host, "127.0.0.1");
    EXPECT_EQ(read.schema, "vexa_test_1");

    const fs::path file = root.path() / "EXE/flhook_plugins/VEXA/config.cfg";
    std::string text = testing_support::readFile(file);
    const std::string pinned = "SQLKeepConnection = true\nSQLWriteBehind = false\n";
    text.insert(text.find("SQLServerIP ="), pinned);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    resetPlugin();
    loadSettings();
    EXPECT_STREQ(connectionModeName(), "kept connection");
  }
  sim::reset();
  resetPlugin();
}

TEST(PrivateRoot, SettingsWithoutACompleteSqlSectionGiveNoDatabase) {
  testing_support::ScratchDir tree;
  tree.write("EXE/flhook_plugins/VEXA/config.cfg", "[SQL]\nSQLServerIP = h\nSQLServerPort = 1\n");
  testing_support::WorkingDirectory cwd(tree.path() / "EXE");
  sim::DbSettings read;
  EXPECT_FALSE(sim::pluginDatabaseSettings(read));
}

// A resource library loaded from the run folder stays mapped until it is
// freed; on Windows its file then stays listed after its removal. Removing the
// folder must still come to an end, and once the library is freed the next
// removal takes everything.
TEST(PrivateRoot, ARunFolderWithALoadedLibraryStillGoesAway) {
  testing_support::ScratchDir tree;
  tree.write("EXE/freelancer.ini", "[Resources]\n");
  fs::copy_file(fs::path(VEXA_FIXTURE_LIBRARIES) / "strings_a.dll", tree.path() / "EXE" / "strings_a.dll");
  fs::path copy;
  HMODULE module = nullptr;
  {
    sim::PrivateRoot root(tree.path());
    copy = root.path();
    module =
        LoadLibraryExA((copy / "EXE" / "strings_a.dll").string().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
  }
  FreeLibrary(module);
  sim::removeFolderTree(copy);
  EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
