// Resource IDs across the game's resource libraries.
#include <gtest/gtest.h>

#include "frame/plugin_reset.h"
#include "game/world.h"
#include "gamedata/resource_strings.h"
#include "scratch_dir.h"

using testing_support::ScratchDir;
using testing_support::WorkingDirectory;

namespace {

const std::string kLibraries = VEXA_FIXTURE_LIBRARIES "/";

class ResourceStrings : public testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    resetPlugin();
  }
  // TearDown runs before the fixture's members are destroyed, so the plugin is reset while the
  // scratch folder still exists.
  void TearDown() override { resetPlugin(); }

  void library(const std::string& fixture, const std::string& name) {
    std::filesystem::copy_file(kLibraries + fixture, dir.path() / name);
  }
  // The working directory is the scratch folder during the load, since freelancer.ini and the
  // libraries are given by bare names.
  void load() {
    WorkingDirectory cwd(dir.path());
    loadResourceDlls();
  }

  ScratchDir dir;
};

}  // namespace

TEST_F(ResourceStrings, IndexPicksTheLibraryInFreelancerIniOrder) {
  library("strings_a.dll", "resources.dll");
  library("strings_b.dll", "first.dll");
  library("strings_c.dll", "third.dll");
  library("long_string.dll", "long.dll");
  dir.write("freelancer.ini",
            "[Freelancer]\nDLL = not_a_resource_line.dll\n"
            "[Resources]\nDLL = first.dll\nDLL = missing.dll\nDLL = THIRD.DLL\nFile = ignored.dll\n"
            "[Resources]\ndll = long.dll\n");
  load();
  // The places are resources.dll 0, first.dll 1, THIRD.DLL 2 and long.dll 3. missing.dll takes no
  // place, and neither do the DLL line outside [Resources] or the File line. A second [Resources]
  // section and a lower-case key count like the first.
  ASSERT_EQ(resourceDlls.size(), 4u);
  // An id is the library's place times 65536 plus the string's number there: 2 * 65536 + 1 is
  // string 1 of the library at place 2, third.dll.
  static const struct {
    uint id;
    const wchar_t* text;
  } cases[] = {
      {1, L"one of A"},
      {0, L"zero"},
      {65535, L"last of A"},
      {65537, L"one of B"},
      {65536 + 3, L""},
      {2 * 65536 + 1, L"one of C"},  // the missing one shifts
      {2 * 65536 + 3, L"three of C"},
      {4 * 65536 + 1, L""},  // past the loaded libraries
      {0xFFFF0001u, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(resourceString(c.id), c.text) << c.id;
  std::wstring cut = resourceString(3 * 65536 + 7);
  EXPECT_EQ(cut.size(), 1023u);  // of 2000
  EXPECT_EQ(cut.substr(0, 12), L"012345678901");
}

TEST_F(ResourceStrings, WithoutFreelancerIniOnlyResourcesDll) {
  library("strings_a.dll", "Resources.dll");
  load();
  ASSERT_EQ(resourceDlls.size(), 1u);
  EXPECT_EQ(resourceString(1), L"one of A");
  EXPECT_EQ(resourceString(65537), L"");
}

TEST_F(ResourceStrings, WithoutResourcesDllTheFirstListedTakesIndexZero) {
  library("strings_b.dll", "first.dll");
  dir.write("freelancer.ini", "[Resources]\nDLL = first.dll\n");
  load();
  ASSERT_EQ(resourceDlls.size(), 1u);
  // With resources.dll present this text had id 65537; without it first.dll moves down to place 0
  // and answers to 1.
  EXPECT_EQ(resourceString(1), L"one of B");
}

TEST_F(ResourceStrings, ReloadFreesTheEarlierLibraries) {
  library("strings_a.dll", "resources.dll");
  load();
  HMODULE first = resourceDlls.at(0);
  load();
  ASSERT_EQ(resourceDlls.size(), 1u);
  // Windows maps a library loaded again where the freed one was, so the same
  // handle can come back; a different one means the earlier must be gone.
  if (resourceDlls.at(0) != first) {
    // FreeLibrary fails on a handle that is no longer loaded, so a false result shows that the
    // reload gave up its hold.
    EXPECT_FALSE(FreeLibrary(first));  // freed by the reload already
  }
  EXPECT_EQ(resourceString(1), L"one of A");
}
