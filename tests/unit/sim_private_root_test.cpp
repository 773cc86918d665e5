// A run with a fresh database works on a private copy of the install tree's
// EXE folder, with the plugin's settings written for that database.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/world.h"
#include "platform/os.h"
#include "program/private_root.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PrivateRoot, CopiesExeLinksDataWritesTheSettingsAndGoesAway) {
  testing_support::ScratchDir tree;
  tree.write("EXE/freelancer.ini", "[Resources]\n");
  const std::string own =
      "; the tree's own settings\n[Config]\nEnabled = false\n[Guards]\nBuoyLimit = 5\n[sql]\nSQLServerIP = "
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
    root.writePluginSettings({"127.0.0.1", "3307", "user", "secret", "vexa_test_1"});
    EXPECT_EQ(testing_support::readFile(copy / "EXE/flhook_plugins/VEXA/config.cfg"),
              "[Config]\nEnabled = true\n\n[Guards]\nBuoyLimit = 5\n[Other]\nkey = value\n\n"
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
