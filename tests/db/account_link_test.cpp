// Account linking with the plugin loaded in-process against a real
// database: the notice and message 86 at character selection, "/register",
// and the character rows kept by the account events.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db_test.h"
#include "frame/patches.h"
#include "frame/plugin.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"
#include "unit/sim_fixture_tree.h"

namespace {

const char* const kNotice =
    "This ID is not connected to an Discord Account. Please type /register to connect this ID!";

class AccountLinkTest : public DbTest {
 public:
  void SetUp() override {
    DbTest::SetUp();
    tree_.emplace();
    sim::pluginHost().clear();
    sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
    applyNewCharacterPatch(0);
    pluginEnabled = true;
  }
  void TearDown() override {
    sim::pluginHost().clear();
    tree_.reset();
    DbTest::TearDown();
  }

  // The texts of one kind of event since `from`.
  static std::vector<std::string> texts(size_t from, const std::string& tag) {
    std::vector<std::string> all;
    for (const sim::Event* event : sim::transcript().eventsFrom(from, tag)) all.push_back(event->text);
    return all;
  }
  // The index of the first event with this tag and text, or SIZE_MAX.
  static size_t indexOf(const std::string& tag, const std::string& text) {
    const auto& events = sim::transcript().events();
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].tag == tag && events[i].text == text) return i;
    return SIZE_MAX;
  }

  // What the player sees for "/register", with the random source fixed.
  // The source gives the draws in order, then repeats the last one.
  static std::vector<std::string> registerWith(std::vector<uint32_t> draws) {
    sim::world().randomValues = std::move(draws);
    sim::world().randomIndex = 0;
    const size_t from = sim::transcript().size();
    sim::say(1, L"/register", 0x10001);
    return texts(from, "chat 1");
  }

  void link(const std::string& discord) const {
    exec("UPDATE mp_ids SET discord_account = '" + discord + "' WHERE id_name = 'acct'");
  }

  static void play(const std::wstring& name) {
    sim::login(1, "acct");
    sim::createCharacter(1, name, "PLAYER_PVE");
    sim::selectCharacter(1, name);
  }

 private:
  std::optional<testing_support::FixtureTree> tree_;
};

TEST_F(AccountLinkTest, AnUnlinkedAccountHearsTheNoticeBeforeTheVersion) {
  play(L"Alice");
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_ids WHERE id_name = 'acct'"), "1");
  const size_t notice = indexOf("chat 1", kNotice);
  const size_t version = indexOf("launcher 1", "86 \"0.1\"");
  ASSERT_NE(notice, SIZE_MAX);
  ASSERT_NE(version, SIZE_MAX);
  EXPECT_LT(notice, version);
}

TEST_F(AccountLinkTest, ALinkedAccountOnlyGetsTheVersion) {
  play(L"Alice");
  link("alice#0001");
  const size_t from = sim::transcript().size();
  sim::selectCharacter(1, L"Alice");
  EXPECT_EQ(texts(from, "chat 1"), std::vector<std::string>{});
  EXPECT_EQ(texts(from, "launcher 1"), std::vector<std::string>{"86 \"0.1\""});
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_ids"), "1");
}

TEST_F(AccountLinkTest, RegisterStoresANewPinEachTime) {
  play(L"Alice");
  EXPECT_EQ(registerWith({5}), std::vector<std::string>{"Use this PIN with your Launcher: 10005"});
  EXPECT_EQ(sql("SELECT id_name, PIN FROM mpid_connect"), std::vector<std::string>{"acct | 10005"});
  EXPECT_EQ(registerWith({89999}), std::vector<std::string>{"Use this PIN with your Launcher: 99999"});
  EXPECT_EQ(sql("SELECT id_name, PIN FROM mpid_connect"), std::vector<std::string>{"acct | 99999"});
}

// The link service links the account whose PIN the launcher brings, so no
// two accounts may hold one PIN: a draw another account holds is drawn again.
TEST_F(AccountLinkTest, RegisterDrawsAPinNoOtherAccountHolds) {
  static const struct {
    const char* name;
    std::vector<uint32_t> draws;
    std::string reply;
    std::vector<std::string> rows;
    const char* console;
  } cases[] = {
      {"first draw collides",
       {5, 7},
       "Use this PIN with your Launcher: 10007",
       {"acct | 10007", "other | 10005"},
       ""},
      {"the account's own PIN may come again",
       {6},
       "Use this PIN with your Launcher: 10006",
       {"acct | 10006", "other | 10005"},
       ""},
      {"every draw collides",
       {5},
       "Error: Cant save Pin!",
       {"acct | 10006", "other | 10005"},
       "Error: No free registration PIN found\n"},
  };
  play(L"Alice");
  exec("INSERT INTO mpid_connect (id_name, PIN) VALUES ('other', '10005'), ('acct', '10006')");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearOutput();
    EXPECT_EQ(registerWith(c.draws), std::vector<std::string>{c.reply});
    EXPECT_EQ(sql("SELECT id_name, PIN FROM mpid_connect ORDER BY id_name"), c.rows);
    EXPECT_EQ(console(), c.console);
  }
}

// When the store cannot tell whether another account holds the PIN, none is
// handed out: the player may try again.
TEST_F(AccountLinkTest, APinWhoseHolderCannotBeCheckedIsNotHandedOut) {
  play(L"Alice");
  // Reading other accounts' rows fails; writing through the view works.
  exec("RENAME TABLE mpid_connect TO mpid_data");
  exec("INSERT INTO mpid_data (id_name, PIN) VALUES ('other', '10005')");
  exec("CREATE TABLE two_rows (x INT)");
  exec("INSERT INTO two_rows VALUES (1), (2)");
  exec("CREATE VIEW mpid_connect AS SELECT id_name, PIN FROM mpid_data WHERE (SELECT x FROM two_rows) = 1");
  clearOutput();
  EXPECT_EQ(registerWith({7}), std::vector<std::string>{"Error: Cant save Pin!"});
  EXPECT_EQ(console(), "SQLException: Subquery returns more than 1 row\n");
  EXPECT_EQ(sql("SELECT id_name, PIN FROM mpid_data"), std::vector<std::string>{"other | 10005"});
}

TEST_F(AccountLinkTest, RegisterOnALinkedAccountStoresNothing) {
  play(L"Alice");
  link("alice#0001");
  EXPECT_EQ(registerWith({5}), std::vector<std::string>{"ID is already connected to an Discord-Account!"});
  EXPECT_EQ(value("SELECT COUNT(*) FROM mpid_connect"), "0");
}

TEST_F(AccountLinkTest, APinThatCannotBeStoredIsReported) {
  play(L"Alice");
  refuseRow("mpid_connect", "id_name", "acct");
  EXPECT_EQ(registerWith({5}), std::vector<std::string>{"Error: Cant save Pin!"});
  EXPECT_NE(console().find("SQLException: refused acct"), std::string::npos) << console();
}

// A name with a control character gets its row as any other.
TEST_F(AccountLinkTest, OneRowPerCharacterWithTypeAndCash) {
  sim::login(1, "acct");
  sim::createCharacter(1, L"Alice", "PLAYER_PVE");
  sim::createCharacter(1, L"Bad\x01Name", "PLAYER_PVE");
  sim::createCharacter(1, L"J\u00fcrgen", "PLAYER_PVP");
  const std::string alice = sim::character(L"Alice")->fileName;
  const std::string bad = sim::character(L"Bad\x01Name")->fileName;
  const std::string juergen = sim::character(L"J\u00fcrgen")->fileName;
  EXPECT_EQ(sql("SELECT charname, charfile, mp_id, skilltree, credits FROM mp_chars ORDER BY charname"),
            (std::vector<std::string>{"Alice | " + alice + " | acct | PLAYER_PVE | 2000",
                                      "Bad\x01Name | " + bad + " | acct | PLAYER_PVE | 2000",
                                      "J\u00fcrgen | " + juergen + " | acct | PLAYER_PVP | 2000"}));
  // The next login brings the cash up to date, also while the plugin is off.
  sim::disconnect(1, "logout");
  pluginEnabled = false;
  sim::character(L"J\u00fcrgen")->cash = 750;
  sim::login(1, "acct");
  EXPECT_EQ(sql("SELECT charname, credits FROM mp_chars ORDER BY charname"),
            (std::vector<std::string>{"Alice | 2000", "Bad\x01Name | 2000", "J\u00fcrgen | 750"}));
  EXPECT_EQ(standardError(), "");
}

}  // namespace
