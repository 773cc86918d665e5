// The system store: the area tax as the operators set it.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/store_memory.h"
#include "db/system_store.h"
#include "db_test.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/resource_strings.h"
#include "output/text.h"
#include "platform/game.h"
#include "util/utf8.h"

namespace {

using SystemStoreTest = DbTest;

// Each row stores one text for the same system and reads it back through getSystemTax. As with
// stoll, leading blanks and a sign are accepted and reading stops at the first character after the
// digits, so "+7 credits" gives 7. Text with no number at its start, or a number beyond int64,
// gives 0 and one console line that tells the two failures apart.
TEST_F(SystemStoreTest, TaxTextIsConvertedLikeStoll) {
  static const struct {
    const char* tax;
    int64_t result;
    const char* console;
  } cases[] = {
      {"15", 15, ""},
      {"15%", 15, ""},
      {"  -20", -20, ""},
      {"+7 credits", 7, ""},
      {"9223372036854775807", INT64_MAX, ""},
      {"", 0, ""},
      {"abc", 0, "Error converting tax to long long: invalid stoll argument\n"},
      {"%15", 0, "Error converting tax to long long: invalid stoll argument\n"},
      {"9223372036854775808", 0, "Error converting tax to long long: stoll argument out of range\n"},
      {"-99999999999999999999", 0, "Error converting tax to long long: stoll argument out of range\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tax);
    exec("DELETE FROM vexa_systems");
    // The id lies above the signed 32-bit maximum, 2147483647. A lookup that passed it as a signed
    // int would ask for -294967296 and miss the row.
    exec(std::string("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (4000000000, 'Far', '") +
         c.tax + "')");
    clearOutput();
    EXPECT_EQ(getSystemTax(4000000000u), c.result);
    EXPECT_EQ(console(), c.console);
  }
}

// The stored row belongs to system 1, so asking for 2 first shows that the lookup goes by id and
// that a missing row is a silent 0.
TEST_F(SystemStoreTest, SystemWithoutRowHasNoTax) {
  exec("INSERT INTO vexa_systems (system_id, nickname, tax) VALUES (1, 'One', '30')");
  EXPECT_EQ(getSystemTax(2), 0);
  EXPECT_EQ(getSystemTax(1), 30);
  EXPECT_EQ(console(), "");
}

// Registration of the sample universe: the server runs in the sample tree's
// EXE folder, where the resource libraries are.
class SystemRegistrationTest : public DbTest {
 public:
  void SetUp() override {
    DbTest::SetUp();
    savedDirectory_ = std::filesystem::current_path();
    // The current directory belongs to the whole process, so TearDown has to put the saved one
    // back for the tests that follow.
    std::filesystem::current_path(VEXA_ROOT "/EXE");
    sim::loadGameWorld();
    loadResourceDlls();  // for the expected names; registerSystems loads them itself
    // The cases compare counts with the world's size and index its systems; a world that failed to
    // load must stop them here, or 0 rows would match 0 systems.
    ASSERT_GE(sim::world().systems.size(), 12u);
    clearOutput();
  }
  void TearDown() override {
    std::filesystem::current_path(savedDirectory_);
    DbTest::TearDown();
  }

  // The console lines one registration writes for every system, in order.
  static std::string linesForAllSystems() {
    std::string lines;
    // The result is compared with the console as one string, so registration has to go through the
    // systems in this same order.
    for (const sim::SystemRecord& system : sim::world().systems) {
      lines += "System updated or inserted: " + toUtf8(resourceString(system.info->strid_name)) + "\n";
    }
    return lines;
  }

  // The row's key is the hash CreateID makes of the internal nickname, while the nickname column
  // holds the display name: "Li01" finds "Avalon".
  std::string nameOf(const char* systemNickname) const {
    return value("SELECT nickname FROM vexa_systems WHERE system_id = " +
                 std::to_string(CreateID(systemNickname)));
  }

 private:
  std::filesystem::path savedDirectory_;
};

TEST_F(SystemRegistrationTest, EverySystemIsWrittenWithItsDisplayNameAndEmptyTax) {
  registerSystems();
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_systems"), std::to_string(sim::world().systems.size()));
  // Equal to the plain row count above, so no row has a tax set or lacks a name.
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_systems WHERE tax = '' AND nickname <> ''"),
            std::to_string(sim::world().systems.size()));
  EXPECT_EQ(nameOf("Li01"), "Avalon");
  // C3 A8 is the UTF-8 form of è: the accent has to survive the way from the resource string into
  // the table.
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_systems WHERE nickname = 'Caldry M\xC3\xA8re'"), "1");
  EXPECT_EQ(console(), linesForAllSystems());
}

TEST_F(SystemRegistrationTest, SecondRunWritesNoLinesAndKeepsTheTax) {
  registerSystems();
  exec("UPDATE vexa_systems SET tax = '15' WHERE system_id = " + std::to_string(CreateID("Li01")));
  // Drops the first run's lines, so that an empty console speaks for the second run alone.
  clearOutput();
  registerSystems();
  EXPECT_EQ(console(), "");
  EXPECT_EQ(getSystemTax(CreateID("Li01")), 15);
}

// Only the row whose stored name differs is written and reported, hence a single line; the update
// must leave the tax column alone.
TEST_F(SystemRegistrationTest, RenamedSystemIsNamedAgainAndKeepsItsTax) {
  registerSystems();
  exec("UPDATE vexa_systems SET nickname = 'Old Name', tax = '20' WHERE system_id = " +
       std::to_string(CreateID("Li01")));
  clearOutput();
  registerSystems();
  EXPECT_EQ(console(), "System updated or inserted: Avalon\n");
  EXPECT_EQ(nameOf("Li01"), "Avalon");
  EXPECT_EQ(getSystemTax(CreateID("Li01")), 20);
}

// A failing system ends the registration there; the systems before it stay.
TEST_F(SystemRegistrationTest, FailureStopsAtTheFailingSystem) {
  const auto& systems = sim::world().systems;
  // Systems 0, 1 and 2 come before it, so three lines and three rows are expected.
  const size_t failing = 3;
  const std::string failingName = toUtf8(resourceString(systems[failing].info->strid_name));
  refuseRow("vexa_systems", "nickname", failingName);
  registerSystems();
  std::string expected;
  for (size_t i = 0; i < failing; ++i) {
    expected += "System updated or inserted: " + toUtf8(resourceString(systems[i].info->strid_name)) + "\n";
  }
  EXPECT_EQ(console(), expected + "SQLException: refused " + failingName + "\n");
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_systems"), std::to_string(failing));
}

// One error for the whole run, not one for each of the twelve or more systems.
TEST_F(SystemRegistrationTest, UnreachableServerReportsOnce) {
  useClosedPort();
  registerSystems();
  EXPECT_EQ(occurrences(console(), "SQLException: "), 1);
  EXPECT_EQ(console().find("System updated"), std::string::npos);
}

}  // namespace
