// A queued write the database refuses for good, when it has no answer of its
// own (a refund, a message to the player), is named on the console with the
// character's name and the amount it would have stored: the name the write
// carries, else that of the pilot in game who plays the character.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/player.h"
#include "connection_modes.h"
#include "db/bounty_store.h"
#include "db/progress_store.h"
#include "db/write_behind.h"
#include "db_test.h"
#include "frame/plugin.h"
#include "host/plugin_host.h"
#include "unit/sample_server.h"

namespace {

using testing_support::SampleServer;

class RefusedWrites : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    server_ = std::make_unique<SampleServer>();
    pointAtDatabase();
    useConnectionMode(ConnectionModeCase::writeBehind);
    sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
    pluginEnabled = true;
    SampleServer::play(1, "alice", L"Alice");
    alice_ = characterFileOf(L"Alice");
    settleWriteBehind();
  }
  void TearDown() override {
    resetPluginKeepingGameData();
    sim::pluginHost().clear();
    server_.reset();
    DbTest::TearDown();
  }

  std::unique_ptr<SampleServer> server_;
  std::string alice_;
};

TEST_F(RefusedWrites, AreNamedWithTheCharacterAndTheAmount) {
  static const struct {
    const char* what;
    const char* table;
    const char* event;
    std::function<void(const std::string& alice)> write;
    const char* line;
  } cases[] = {
      {"a counter of a pilot in game", "mp_kills", "INSERT", [](const std::string& f) { addPveKill(f); },
       "VEXA: the database refused a kill counter for Alice; it is not stored\n"},
      {"an XP gain with its name", "mp_kills", "INSERT", [](const std::string& f) { addXp(f, 500, "Al"); },
       "VEXA: the database refused an XP gain for Al (500 XP); it is not stored\n"},
      {"a bounty paid out", "bountyhunt", "DELETE",
       [](const std::string&) { deleteBounty("c1", "Carol", 2500); },
       "VEXA: the database refused a bounty payout for Carol (2500 credits); it is not stored\n"},
      {"a character not in game", "mp_kills", "INSERT", [](const std::string&) { addPvpDeath("gone01"); },
       "VEXA: the database refused a kill counter for the character of file gone01; it is not stored\n"},
  };
  exec("INSERT INTO bountyhunt (charfile, credits, charname) VALUES ('c1', 2500, 'Carol')");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec(std::string("CREATE TRIGGER refuse BEFORE ") + c.event + " ON " + c.table +
         " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    clearOutput();
    c.write(alice_);
    settleWriteBehind();
    EXPECT_EQ(console(), std::string("SQLException: refused\n") + c.line);
    exec("DROP TRIGGER refuse");
  }
}

}  // namespace
