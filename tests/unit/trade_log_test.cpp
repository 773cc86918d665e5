// The trade log: priced lines, lines of raw IDs, the console errors, the time
// and the line end, the file let go between writes, on a small install tree.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "scratch_dir.h"
#include "server/server.h"
#include "trade/trade_log.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WorkingDirectory;

// The last number multiplies the good's base price: gold sells at 100 x 1.25 = 125. Silver comes
// to 123.4 and is logged as 1230 for ten, so the unit price loses its fraction before the
// multiplication. Two goods are left incomplete for the error cases: commodity_unpriced has no
// price in goods.ini, and commodity_water is missing here.
const char* const kMarket =
    "[BaseGood]\nbase = li01_01_BASE\n"  // another letter case than universe.ini
    "MarketGood = commodity_gold, 0, -1, 0, 500, 0, 1.25\n"
    "MarketGood = commodity_silver, 0, -1, 0, 500, 0, 1.234\n"
    "MarketGood = commodity_ore, 0, -1, 0, 500, 0, 1\n"
    "MarketGood = commodity_unpriced, 0, -1, 0, 500, 0, 1\n";

// Each test gets a fresh install tree, a loaded plugin, Alice docked at Li01_01_Base and a fixed
// clock. A thread of its own writes the log, so tests read file and console through log() and
// console(), which wait for it first.
class TradeLog : public testing::Test {
 protected:
  void SetUp() override { writeTree(kMarket); }
  void TearDown() override {
    cwd_.reset();
    resetPlugin();
  }

  // Can be called again within a test to start over with another market; an empty text leaves the
  // market file out altogether.
  void writeTree(const std::string& market) {
    // Leaves the old directory before the next line replaces, and so removes, it.
    cwd_.reset();
    dir_ = std::make_unique<ScratchDir>();
    // Creates the plugins folder but not VEXA inside it, which the log has to make itself.
    dir_->write("EXE/flhook_plugins/.keep", "");
    dir_->write("DATA/UNIVERSE/universe.ini",
                "[System]\nnickname = Li01\nfile = systems\\Li01\\li01.ini\n\n"
                "[Base]\nnickname = Li01_01_Base\nsystem = Li01\n\n"
                "[Base]\nnickname = Li01_02_Base\nsystem = Li01\n");
    // universe.ini names this file with backslashes and in another letter case, so the load also
    // depends on the path being matched regardless of both.
    dir_->write("DATA/UNIVERSE/SYSTEMS/LI01/li01.ini",
                "[Object]\nnickname = Li01_01\npos = 0, 0, 0\nbase = Li01_01_Base\n\n"
                "[Object]\nnickname = Li01_02\npos = 9000, 0, 0\nbase = Li01_02_Base\n");
    dir_->write("DATA/initialworld.ini", "[Group]\nnickname = PLAYER_PVE\n");
    std::string commodities;
    for (const char* name :
         {"commodity_gold", "commodity_silver", "commodity_ore", "commodity_unpriced", "commodity_water"})
      commodities += std::string("[Commodity]\nnickname = ") + name + "\n\n";
    dir_->write("DATA/EQUIPMENT/select_equip.ini", commodities);
    // commodity_unpriced is left out, which gives the case of a good that is on the market but has
    // no base price.
    dir_->write("DATA/EQUIPMENT/goods.ini",
                "[Good]\nnickname = commodity_gold\nprice = 100\n\n"
                "[Good]\nnickname = commodity_silver\nprice = 100\n\n"
                "[Good]\nnickname = commodity_ore\nprice = 5000\n\n"
                "[Good]\nnickname = commodity_water\nprice = 10\n");
    if (!market.empty()) dir_->write("DATA/EQUIPMENT/market_commodities.ini", market);
    cwd_ = std::make_unique<WorkingDirectory>(dir_->path() / "EXE");
    // The world is loaded and the plugin reset before the game data is read, and Alice logs in
    // last, when her base is known to both sides.
    sim::reset();
    sim::loadGameWorld();
    resetPlugin();
    loadGameData();
    sim::login(1, "alice");
    sim::createCharacter(1, L"Alice", "PLAYER_PVE");
    sim::selectCharacter(1, L"Alice");  // at Li01_01_Base, the first base
    // 5 March 2025, 07:04:09 local time.
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 125 and 2 stand for March 2025.
    local.tm_year = 125;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 4;
    local.tm_sec = 9;
    // Lets mktime work out daylight saving, so the local time reads 07:04:09 in whichever zone the
    // test runs.
    local.tm_isdst = -1;
    sim::setCalendar(std::mktime(&local));
    // Drops what the setup itself printed, so console() starts empty.
    sim::transcript().clear();
  }

  // The file once the log's thread has written what waits.
  std::string log() const {
    flushTradeLog();
    return testing_support::readFile(dir_->path() / "EXE/flhook_plugins/VEXA/trade_log.txt");
  }
  // The console once the log's thread has written what waits and what it
  // could not write is reported.
  static std::string console() {
    flushTradeLog();
    return sim::transcript().consoleText();
  }

  // Declared before cwd_, and so destroyed after it: the working directory is left before its
  // folder is deleted.
  std::unique_ptr<ScratchDir> dir_;
  std::unique_ptr<WorkingDirectory> cwd_;
};

// Day before month, as the log writes it; it must match the clock set in writeTree.
const std::string kTime = "05-03-2025 07:04:09";

}  // namespace

TEST_F(TradeLog, OneLinePerTradeOrOneConsoleError) {
  const uint notACommodity = CreateID("li_gun01");
  // Totals are count times unit price: 10 x 125 = 1250 and 3 x 125 = 375. A missing price leaves
  // the file alone and prints one error, while an unknown good does both. The error for water
  // spells the base as the market file does, li01_01_BASE; the logged lines use the spelling of
  // universe.ini.
  static const struct {
    const char* good;
    int count;
    const char* action;
    std::string line;
    const char* console;
  } cases[] = {
      {"commodity_gold", 10, "BUY", "BUY;Li01_01_Base;commodity_gold;10;1250;" + kTime + "\r\n", ""},
      {"commodity_silver", 10, "BUY", "BUY;Li01_01_Base;commodity_silver;10;1230;" + kTime + "\r\n", ""},
      {"commodity_gold", 3, "SELL", "SELL;Li01_01_Base;commodity_gold;3;375;" + kTime + "\r\n", ""},
      // 5000 x 1000000 is more than 32 bits hold.
      {"commodity_ore", 1000000, "SELL",
       "SELL;Li01_01_Base;commodity_ore;1000000;5000000000;" + kTime + "\r\n", ""},
      {"commodity_water", 2, "BUY", "",
       "Error: No price information found for the good. (li01_01_BASE commodity_water)\n"},
      {"commodity_unpriced", 2, "BUY", "",
       "Error: Good base price information not found. (commodity_unpriced)\n"},
      {"li_gun01", 5, "BUY",
       "Unknown Base or Commodity;ID:" + std::to_string(CreateID("Li01_01_Base")) + " or " +
           std::to_string(notACommodity) + ";5;" + kTime + "\r\n",
       "Error: Unknown base or goods. IDS Logged. (Li01_01_Base)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.good);
    // The file grows from case to case, so each one expects the earlier content plus its own line;
    // an empty line proves that nothing was added.
    const std::string before = log();
    sim::transcript().clear();
    logTrade(1, CreateID(c.good), c.count, c.action);
    EXPECT_EQ(log(), before + c.line);
    EXPECT_EQ(console(), c.console);
  }
}

TEST_F(TradeLog, InSpaceTheIdsAreLogged) {
  sim::launch(1);
  sim::transcript().clear();
  // In space there is no base, so its ID is written as 0 and its name in the console error is
  // empty.
  logTrade(1, 4242, 5, "SELL");
  EXPECT_EQ(log(), "Unknown Base or Commodity;ID:0 or 4242;5;" + kTime + "\r\n");
  EXPECT_EQ(console(), "Error: Unknown base or goods. IDS Logged. ()\n");
}

TEST_F(TradeLog, WithoutMarketsNothingIsPriced) {
  // SetUp has already built a tree with a market, so a second one without it takes its place.
  writeTree("");
  logTrade(1, CreateID("commodity_gold"), 10, "BUY");
  EXPECT_EQ(log(), "");
  EXPECT_EQ(console(), "Error: No market information found for the base. (Li01_01_Base)\n");
}

// One error per trade, each reported once.
TEST_F(TradeLog, AFolderThatCannotBeMadeLogsNothing) {
  // A plain file under the folder's name makes creating the folder fail.
  dir_->write("EXE/flhook_plugins/VEXA", "a file where the folder belongs");
  logTrade(1, CreateID("commodity_gold"), 10, "BUY");
  logTrade(1, CreateID("commodity_gold"), 5, "SELL");
  EXPECT_EQ(console(), "Error: Could not open tradelog\nError: Could not open tradelog\n");
  // Asking again flushes again, but the console text is cumulative: an error reported twice would
  // show as a third line.
  EXPECT_EQ(console(), "Error: Could not open tradelog\nError: Could not open tradelog\n");
}

// The file is open only while the log's thread writes: between trades it can
// be moved away, and the next trade starts a new one.
TEST_F(TradeLog, AFileMovedAwayBetweenTradesIsStartedAgain) {
  const std::filesystem::path folder = dir_->path() / "EXE/flhook_plugins/VEXA";
  logTrade(1, CreateID("commodity_gold"), 10, "BUY");
  // log() also waits for the thread to finish, so the file is closed by the time it is renamed.
  ASSERT_EQ(log(), "BUY;Li01_01_Base;commodity_gold;10;1250;" + kTime + "\r\n");
  std::filesystem::rename(folder / "trade_log.txt", dir_->path() / "moved.txt");
  logTrade(1, CreateID("commodity_gold"), 3, "SELL");
  EXPECT_EQ(log(), "SELL;Li01_01_Base;commodity_gold;3;375;" + kTime + "\r\n");
  EXPECT_EQ(testing_support::readFile(dir_->path() / "moved.txt"),
            "BUY;Li01_01_Base;commodity_gold;10;1250;" + kTime + "\r\n");
  // A folder taken away is made again.
  std::filesystem::remove_all(folder);
  logTrade(1, CreateID("commodity_gold"), 1, "BUY");
  EXPECT_EQ(log(), "BUY;Li01_01_Base;commodity_gold;1;125;" + kTime + "\r\n");
  EXPECT_EQ(console(), "");
}

#ifdef __linux__
// A full disk: the file opens, but the line cannot be written. The log's
// thread finds it; the report follows the trade's own console lines.
TEST_F(TradeLog, ALineThatCannotBeWrittenIsReported) {
  std::filesystem::create_directories(dir_->path() / "EXE/flhook_plugins/VEXA");
  // Opening /dev/full succeeds and writing to it fails for want of space, which separates this
  // error from "Could not open tradelog".
  std::filesystem::create_symlink("/dev/full", dir_->path() / "EXE/flhook_plugins/VEXA/trade_log.txt");
  static const struct {
    const char* good;
    const char* console;
  } cases[] = {
      {"commodity_gold", "Error: Could not write tradelog\n"},
      {"li_gun01",
       "Error: Unknown base or goods. IDS Logged. (Li01_01_Base)\nError: Could not write tradelog\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.good);
    sim::transcript().clear();
    // For li_gun01 the first error comes from the trade itself and the second from the thread's
    // failed write, hence their order.
    logTrade(1, CreateID(c.good), 10, "BUY");
    EXPECT_EQ(console(), c.console);
  }
}
#endif

TEST_F(TradeLog, TheServersTradesAreLoggedThroughThePlugin) {
  // The other tests call logTrade directly; here the trades reach it through the plugin's hooks.
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
  sim::setCash(1, 100000);
  sim::buy(1, "commodity_gold", 4);
  sim::sell(1, "commodity_gold", 3);
  // The host is emptied before the file is read, and both lines must still arrive.
  sim::pluginHost().clear();
  EXPECT_EQ(log(), "BUY;Li01_01_Base;commodity_gold;4;500;" + kTime +
                       "\r\nSELL;Li01_01_Base;commodity_gold;3;375;" + kTime + "\r\n");
}
