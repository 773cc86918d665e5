// The transcript names resource texts as the game's libraries hold them.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/resource_text.h"
#include "game/world.h"
#include "platform/game.h"
#include "scratch_dir.h"

namespace {

TEST(ResourceText, DescribesIdsWithTheTextsOfTheSampleLibraries) {
  testing_support::WorkingDirectory cwd(std::filesystem::path(VEXA_ROOT) / "EXE");
  sim::reset();
  EXPECT_EQ(sim::describe(FmtStr(50000)), "50000 \"Area tax\"");
  FmtStr withParts(0xFFFF0001);  // a library index beyond freelancer.ini's list
  withParts.begin_mad_lib(0xFFFF0001);
  withParts.append_string(50000);
  EXPECT_EQ(sim::describe(withParts), "4294901761 (50000 \"Area tax\")");
  sim::reset();  // the libraries are loaded again from the new working directory
}

TEST(ResourceText, TreeWithoutLibrariesGivesBareIds) {
  testing_support::ScratchDir dir;
  testing_support::WorkingDirectory cwd(dir.path());
  sim::reset();
  EXPECT_EQ(sim::resourceText(50000), L"");
  EXPECT_EQ(sim::describe(FmtStr(50000)), "50000");
}

}  // namespace
