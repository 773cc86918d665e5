// A large shortest-path file: every line counts, also those that cross the
// loader's read blocks, in file order.
#include <gtest/gtest.h>

#include <string>

#include "game_tree.h"
#include "gamedata/universe.h"

namespace {

using testing_support::GameTree;

TEST(PathFile, EveryLineOfALargeFileGivesItsLink) {
  constexpr int kLines = 5000;  // some 150 KB: many read blocks
  std::string text = "[SystemConnections]\r\n";
  for (int i = 0; i < kLines; ++i)
    text += "Path = Q" + std::to_string(i) + ", From" + std::to_string(i) + ", To" + std::to_string(i) +
            ", Q\r\n";
  text.resize(text.size() - 2);  // the last line without its line end
  GameTree tree;
  tree.file("DATA/UNIVERSE/systems_shortest_path.ini", text);
  EXPECT_EQ(tree.load(), "");
  ASSERT_EQ(systemLinks.size(), static_cast<std::size_t>(kLines));
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(systemLinks[i].first, "From" + std::to_string(i)) << i;
    ASSERT_EQ(systemLinks[i].second, "To" + std::to_string(i)) << i;
  }
}

}  // namespace
