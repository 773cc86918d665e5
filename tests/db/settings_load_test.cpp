// The settings load against a real database: the start-up work for each
// complete [SQL] section, and the password never shown.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "db/progress_store.h"
#include "db/settings.h"
#include "db_test.h"
#include "frame/plugin.h"
#include "frame/settings.h"
#include "npc/npc_config.h"
#include "output/transcript.h"
#include "unit/sim_fixture_tree.h"

namespace {

class SettingsLoadTest : public DbTest {
 public:
  void SetUp() override {
    DbTest::SetUp();
    tree_.emplace();
  }
  void TearDown() override {
    tree_.reset();
    DbTest::TearDown();
  }

  // The [SQL] section of this case's database, with some values replaced.
  std::string sqlSection(const std::string& user = "", const std::string& password = "",
                         const std::string& schema = "") const {
    return "[SQL]\nSQLServerIP = " + database.host + "\nSQLServerPort = " + database.port +
           "\nSQLServerUser = " + (user.empty() ? database.user : user) +
           "\nSQLServerPass = " + (password.empty() ? database.password : password) +
           "\nSQLServerDatabase = " + (schema.empty() ? database.schema : schema) + "\n";
  }

  // The line after the load's own that names this case's database as read.
  std::string databaseRead() const {
    return "VEXA: settings from .\\flhook_plugins\\VEXA\\config.cfg, database " + database.user + "@" +
           database.host + ":" + database.port + "/" + database.schema + ", one connection per operation\n";
  }

  // Loads `config` as config.cfg and returns the console it wrote.
  std::string load(const std::string& config) {
    tree_->dir().write("EXE/flhook_plugins/VEXA/config.cfg", config);
    clearOutput();
    loadSettings();
    return console();
  }

 private:
  std::optional<testing_support::FixtureTree> tree_;
};

const std::string kPrepared =
    "SQL CONFIG LOADED! - Testing Connection - done\n"
    "Index of mp_chars table has been rebuilt and AUTO_INCREMENT reset.\n";
// The registration of the tree's two systems (they have no display names).
const std::string kSystemsRegistered = "System updated or inserted: \nSystem updated or inserted: \n";

TEST_F(SettingsLoadTest, ACompleteSectionPreparesTheDatabaseAlsoWhenDisabled) {
  exec(
      "INSERT INTO mp_chars (id, charfile, mp_id, charname, skilltree) VALUES (5, 'f5', 'a', 'Five', ''), "
      "(9, 'f9', 'a', 'Nine', '')");
  const std::string written = load("[Config]\nEnabled = false\n" + sqlSection());
  EXPECT_EQ(written, kPrepared + kSystemsRegistered + "CONFIG LOADED: 5 ENTRYS\nPLUGIN DISABLED!\n" +
                         databaseRead() + "VEXA: disabled: Enabled is not true (Enabled = false)\n");
  EXPECT_FALSE(pluginEnabled);
  EXPECT_TRUE(databaseReady);
  EXPECT_TRUE(stateGraphNames.empty());
  EXPECT_EQ(sql("SELECT id, charname FROM mp_chars ORDER BY id"),
            (std::vector<std::string>{"1 | Five", "2 | Nine"}));
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_systems"), "2");  // the two systems of the tree
}

TEST_F(SettingsLoadTest, EnabledWithADatabaseLoadsTheNpcs) {
  const std::string written = load("[Config]\nEnabled = true\n" + sqlSection());
  EXPECT_EQ(written,
            kPrepared + kSystemsRegistered + "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n" + databaseRead());
  EXPECT_TRUE(pluginEnabled);
  EXPECT_EQ(stateGraphNames, (std::vector<std::string>{"FIGHTER", "TRANSPORT", "GUNBOAT", "CRUISER"}));
}

// The time limits are not counted; the start-up work runs with them.
TEST_F(SettingsLoadTest, TimeLimitsAreNotCountedAndHoldForTheStartUp) {
  const std::string written =
      load("[Config]\nEnabled = true\n" + sqlSection() + "SQLConnectTimeout = 2\nSQLReadTimeout = 3\n");
  EXPECT_EQ(written,
            kPrepared + kSystemsRegistered + "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n" + databaseRead());
  EXPECT_EQ(SQLConnectTimeout, std::chrono::seconds(2));
  EXPECT_EQ(SQLReadTimeout, std::chrono::seconds(3));
}

TEST_F(SettingsLoadTest, TwoSectionsAreEachTested) {
  const std::string written = load("[Config]\nEnabled = true\n" + sqlSection() + sqlSection());
  // The second registration finds both systems unchanged.
  EXPECT_EQ(written, kPrepared + kSystemsRegistered + kPrepared +
                         "CONFIG LOADED: 10 ENTRYS\nLoaded 0 NPCs\n" + databaseRead());
  EXPECT_TRUE(pluginEnabled);
}

TEST_F(SettingsLoadTest, TheDatabasePasswordIsNeverShown) {
  const std::string secret = database.password;
  static const struct {
    const char* what;
    bool asUser, asPassword, asSchema;
  } cases[] = {
      {"a wrong password", false, true, false},
      {"the password as the schema", false, false, true},
      {"the password as the user", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string given = c.asPassword ? "W" + secret : secret;
    const std::string written =
        load("[Config]\nEnabled = true\n" +
             sqlSection(c.asUser ? secret : "", c.asPassword ? given : "", c.asSchema ? secret : ""));
    EXPECT_NE(written.find("SQLException: "), std::string::npos) << written;
    EXPECT_EQ(written.find(given), std::string::npos) << written;
    EXPECT_EQ(written.find(secret), std::string::npos) << written;
    EXPECT_EQ(standardError().find(secret), std::string::npos) << standardError();
    for (const std::string& line : sim::transcript().linesFrom(0))
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

// After a complete load, a rehash with an incomplete [SQL] section disables
// the plugin as a first load of that file does, and the store then tries
// nothing: no database is configured.
TEST_F(SettingsLoadTest, ARehashWithAnIncompleteSectionDisablesThePlugin) {
  ASSERT_EQ(load("[Config]\nEnabled = true\n" + sqlSection()),
            kPrepared + kSystemsRegistered + "CONFIG LOADED: 5 ENTRYS\nLoaded 0 NPCs\n" + databaseRead());
  ASSERT_TRUE(pluginEnabled);
  std::string incomplete = sqlSection();
  const size_t user = incomplete.find("SQLServerUser");
  incomplete.erase(user, incomplete.find("SQLServerPass") - user);
  EXPECT_EQ(
      load("[Config]\nEnabled = true\n" + incomplete),
      "ERROR: SQL CONFIG MISSING!\nCONFIG LOADED: 4 ENTRYS\nPLUGIN DISABLED!\n"
      "VEXA: settings from .\\flhook_plugins\\VEXA\\config.cfg, [SQL] incomplete (missing SQLServerUser)\n"
      "VEXA: disabled: [SQL] incomplete (missing SQLServerUser)\n");
  EXPECT_FALSE(pluginEnabled);
  EXPECT_FALSE(databaseReady);
  EXPECT_TRUE(stateGraphNames.empty());
  EXPECT_EQ(SQLServerUser, "");
  clearOutput();
  EXPECT_EQ(addXp("pilot", 5), WriteOutcome::refused);
  EXPECT_EQ(console(), "");
}

}  // namespace
