// What a start-up and a reload ask of the database: a few statements, whatever
// the number of systems and of characters in game, in every connection mode;
// and in write-behind mode every character in game is in memory afterwards,
// as the database holds him.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/player.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/store_operation.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "frame/plugin.h"
#include "frame/settings.h"
#include "game/resource_text.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "gamedata/resource_strings.h"
#include "server/server.h"
#include "store_modes.h"
#include "support/command_counting_proxy.h"
#include "synthetic_tree.h"
#include "unit/scratch_dir.h"

namespace {

constexpr int kSystems = 40;
constexpr uint kPlayers = 6;
constexpr int kMostStatements = 20;

// A generated tree of kSystems systems (the test runs in its EXE folder), its
// universe served and loaded, with kPlayers characters in game; the
// plugin's settings file points at the database through a counting proxy.
class StartupStatementsTest : public DbTest, public ::testing::WithParamInterface<StoreMode> {
 public:
  void SetUp() override {
    DbTest::SetUp();
    tools::TreeSize size;
    size.systems = kSystems;
    size.links = 60;
    size.bases = 80;
    size.objects = 500;
    size.commodities = 40;
    size.markets = 70;
    size.factions = 8;
    size.npcShips = 100;
    tools::writeSyntheticTree(tree_.path(), size);
    cwd_ = std::make_unique<testing_support::WorkingDirectory>(tree_.path() / "EXE");
    sim::reset();
    resetPlugin();
    sim::loadGameWorld();
    loadGameData();
    proxy_ = std::make_unique<CommandCountingProxy>(database);
    writeSettings();
    for (uint client = 1; client <= kPlayers; ++client) {
      sim::world().startBase = sim::world().bases[client].info->nickname;
      sim::login(client, "account" + std::to_string(client));
      const std::wstring name = L"Pilot" + std::to_wstring(client);
      sim::createCharacter(client, name, "PLAYER_PVE");
      sim::selectCharacter(client, name);
    }
  }
  void TearDown() override {
    stopWriteBehind();
    resetPlugin();
    sim::forgetResourceLibraries();
    proxy_.reset();
    cwd_.reset();
    DbTest::TearDown();
  }

  // The settings file of the case's mode, the database behind the proxy.
  void writeSettings() const {
    const StoreMode mode = GetParam();
    tree_.write(
        "EXE/flhook_plugins/VEXA/config.cfg",
        "[Config]\nEnabled = true\n[SQL]\nSQLServerIP = 127.0.0.1\nSQLServerPort = " + proxy_->port() +
            "\nSQLServerUser = " + database.user + "\nSQLServerPass = " + database.password +
            "\nSQLServerDatabase = " + database.schema +
            "\nSQLKeepConnection = " + (mode == StoreMode::connectionPerOperation ? "false" : "true") +
            "\nSQLWriteBehind = " + (mode == StoreMode::writeBehind ? "true" : "false") + "\n");
  }

  // What one load of the settings asked of the database, the worker's part
  // (the reads it queued) included.
  CommandCounts countedLoad() {
    proxy_->reset();
    loadSettings();
    settleWriteBehind();
    return proxy_->counts();
  }

 protected:
  testing_support::ScratchDir tree_;
  std::unique_ptr<testing_support::WorkingDirectory> cwd_;
  std::unique_ptr<CommandCountingProxy> proxy_;
};

// The first start on a new database registers every system; the reload finds
// them registered; both with the characters in game.
TEST_P(StartupStatementsTest, AStartAndAReloadSendAFewStatements) {
  ASSERT_EQ(sim::world().systems.size(), static_cast<std::size_t>(kSystems));
  const unsigned errorsBefore = reportedSqlErrors();
  const CommandCounts start = countedLoad();
  ASSERT_TRUE(pluginEnabled) << console();
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_systems"), std::to_string(kSystems));
  EXPECT_LE(start.statements, kMostStatements) << describeCounts(start);

  const CommandCounts reload = countedLoad();
  EXPECT_LE(reload.statements, kMostStatements) << describeCounts(reload);
  EXPECT_EQ(reportedSqlErrors(), errorsBefore) << console();
}

INSTANTIATE_TEST_SUITE_P(Modes, StartupStatementsTest, ::testing::ValuesIn(kStoreModes), storeModeName);

// The read of every character in game at once gives each what the read of
// him alone gives: his first row of each table, or nothing without one; a
// row whose charfile has trailing spaces is his, as the tables compare.
using OnlineCharactersTest = StartupStatementsTest;

TEST_P(OnlineCharactersTest, EveryCharacterInGameIsInMemoryAsTheDatabaseHoldsHim) {
  std::vector<std::string> charfiles;
  for (uint client = 1; client <= kPlayers; ++client) charfiles.push_back(activeCharacterFile(client));
  const std::string& full = charfiles[0];
  exec("INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES ('" + full +
       "', 1, 2, 3, 4, 9000000000000000000), ('" + charfiles[2] + "', 0, 0, 0, 7, 5), ('" + charfiles[5] +
       " ', 0, 0, 0, 0, 77)");
  exec(
      "INSERT INTO skills (charfile, tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot) "
      "VALUES ('" +
      full + "', 1, 0, 2, 0), ('" + full + "', 3, 3, 3, 3), ('" + charfiles[3] + "', 0, 1, 0, 1)");
  exec("INSERT INTO mp_chars (charfile, mp_id, charname, skilltree) VALUES ('" + full +
       "', 'a', 'One', 'PLAYER_PVP'), ('" + full + "', 'a', 'Two', 'PLAYER_PVE'), ('" + charfiles[4] +
       "', 'b', 'Five', 'PLAYER_PVE')");
  loadSettings();
  ASSERT_TRUE(pluginEnabled) << console();
  const std::optional<RememberedCharacter> first = rememberedCharacter(full);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->progress.kills, (KillCounters{1, 2, 3, 4}));
  EXPECT_EQ(first->progress.xp, 9000000000000000000);
  EXPECT_EQ(first->progress.skills, (SkillLevels{full, 1, 0, 2, 0}));
  EXPECT_EQ(first->progress.skillTree, "PLAYER_PVP");
  for (const std::string& charfile : charfiles) {
    SCOPED_TRACE(charfile);
    const CharacterProgress alone = runStoreOperation(
        CharacterProgress{}, [&](StoreSession& db) { return readCharacterProgressIn(db, charfile); });
    const std::optional<RememberedCharacter> remembered = rememberedCharacter(charfile);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->progress, alone);
  }
}

INSTANTIATE_TEST_SUITE_P(WriteBehind, OnlineCharactersTest, ::testing::Values(StoreMode::writeBehind),
                         storeModeName);

}  // namespace
