// The simulated server's sessions: when the callbacks come, the host's player
// queries, groups (a player alone is a group of one), the delayed disconnect,
// the account's ring of characters and a character's deletion.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "host/plugin_host.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "platform/host.h"
#include "server/server.h"
#include "sim_fixture_tree.h"

namespace {

// The numbers of the callbacks in the order they came. The handlers are plain functions without
// access to the fixture, so what they record is global and SetUp clears it.
std::vector<int> raised;
// The plugin's return code, which the host finds through the pointer in recorderInfo().
PLUGIN_RETURNCODE code;

// The number is a template argument, so each callback gets a function of its own with its own
// address and can tell which one it is without a parameter.
template <int ID>
void oneWord(uint) {
  raised.push_back(ID);
}
template <int ID, typename Record>
void recordAndClient(const Record&, uint) {
  raised.push_back(ID);
}
template <int ID>
void twoWords(uint, uint) {
  raised.push_back(ID);
}

// The files the deletion callbacks named; 64 leaves `deletionCode`.
std::vector<std::string> deletedFiles;
// Chosen by a test before it deletes a character; SetUp puts the default back.
PLUGIN_RETURNCODE deletionCode = DEFAULT_RETURNCODE;
// Only the callback before the deletion sets the return code. The file name is copied into a
// string, so it can be compared after the callback's record is gone.
template <int ID>
void deletion(const CHARACTER_ID& character, uint) {
  raised.push_back(ID);
  deletedFiles.push_back(character.szCharFilename);
  if (ID == 64) code = deletionCode;
}

// The function is registered, not its result, so the host gets the hook list by calling it.
PLUGIN_INFO* recorderInfo() {
  auto* info = new PLUGIN_INFO;
  info->ePluginReturnCode = &code;
  // The casts to void* drop the handlers' signatures, and the compiler cannot check them against
  // the callbacks. A handler with the wrong parameters would still build, so match them by hand
  // when adding a hook.
  info->lstHooks = {
      {reinterpret_cast<void*>(&oneWord<21>), PLUGIN_HkIServerImpl_OnConnect, 0},
      {reinterpret_cast<void*>(&oneWord<147>), PLUGIN_ClearClientInfo, 0},
      {reinterpret_cast<void*>(&recordAndClient<45, SLoginInfo>), PLUGIN_HkIServerImpl_Login_AFTER, 0},
      {reinterpret_cast<void*>(&recordAndClient<61, SCreateCharacterInfo>),
       PLUGIN_HkIServerImpl_CreateNewCharacter_AFTER, 0},
      {reinterpret_cast<void*>(&recordAndClient<15, CHARACTER_ID>), PLUGIN_HkIServerImpl_CharacterSelect, 0},
      {reinterpret_cast<void*>(&recordAndClient<16, CHARACTER_ID>),
       PLUGIN_HkIServerImpl_CharacterSelect_AFTER, 0},
      {reinterpret_cast<void*>(&twoWords<18>), PLUGIN_HkIServerImpl_BaseEnter_AFTER, 0},
      {reinterpret_cast<void*>(&twoWords<81>), PLUGIN_HkIServerImpl_LocationExit, 0},
      {reinterpret_cast<void*>(&recordAndClient<67, SGFGoodBuyInfo>), PLUGIN_HkIServerImpl_GFGoodBuy_AFTER,
       0},
      {reinterpret_cast<void*>(&recordAndClient<36, SGFGoodSellInfo>), PLUGIN_HkIServerImpl_GFGoodSell, 0},
      {reinterpret_cast<void*>(&deletion<64>), PLUGIN_HkIServerImpl_DestroyCharacter, 0},
      {reinterpret_cast<void*>(&deletion<65>), PLUGIN_HkIServerImpl_DestroyCharacter_AFTER, 0},
  };
  return info;
}

// Each test runs with the recorder as the only plugin, and reads from `raised` which callbacks its
// actions caused.
class SessionsTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::pluginHost().clear();
    sim::pluginHost().registerPlugin(&recorderInfo, "recorder");
    raised.clear();
    deletedFiles.clear();
    deletionCode = DEFAULT_RETURNCODE;
  }
  // Takes the recorder out again, so that tests of other fixtures do not run with it.
  void TearDown() override { sim::pluginHost().clear(); }

  // Leaves the client docked at a base with its character selected. Each client needs an account
  // of its own, since an account can be on one client only.
  static void play(uint client, const std::string& account, const std::wstring& name) {
    sim::login(client, account);
    sim::createCharacter(client, name, "PLAYER_PVE");
    sim::selectCharacter(client, name);
  }

  // Keeps the order in which the host lists the members; the tests compare it.
  static std::vector<uint> groupOf(const std::wstring& name) {
    std::list<GROUP_MEMBER> members;
    EXPECT_EQ(HkGetGroupMembers(name, members), HKE_OK);
    std::vector<uint> ids;
    for (const auto& m : members) ids.push_back(m.iClientID);
    return ids;
  }

  testing_support::FixtureTree tree;
};

// The steps build on each other and cannot be reordered: trading comes while Bob is docked,
// docking needs the launch before it, and the deletion needs a new login because a character being
// played cannot be deleted.
TEST_F(SessionsTest, CallbacksComeInTheHostsOrder) {
  // Login raises 147 as well as logout, so client data is cleared at both ends of a session.
  // Select raises 18 because the character enters its base at once. The lambdas capture nothing
  // and so convert to plain function pointers.
  static const struct {
    const char* action;
    void (*run)();
    std::vector<int> expected;
  } steps[] = {
      {"login", [] { sim::login(2, "acct"); }, {21, 147, 45}},
      {"create", [] { sim::createCharacter(2, L"Bob", "PLAYER_PVE"); }, {61}},
      {"select", [] { sim::selectCharacter(2, L"Bob"); }, {15, 16, 18}},
      {"buy", [] { sim::buy(2, "commodity_gold", 1); }, {67}},
      {"sell", [] { sim::sell(2, "commodity_gold", 1); }, {36}},
      {"launch", [] { sim::launch(2); }, {81}},
      {"dock", [] { sim::dock(2, "Li01_01_Base"); }, {18}},
      {"logout", [] { sim::disconnect(2, "logout"); }, {147}},
      {"login again", [] { sim::login(2, "acct"); }, {21, 147, 45}},
      {"delete", [] { sim::deleteCharacter(2, L"Bob"); }, {64, 65}},
  };
  for (const auto& step : steps) {
    // Without this, a step would also be compared with the callbacks of the steps before it.
    raised.clear();
    step.run();
    EXPECT_EQ(raised, step.expected) << step.action;
  }
}

TEST_F(SessionsTest, PlayerQueriesFollowTheSession) {
  sim::login(4, "acct");
  EXPECT_TRUE(HkIsValidClientID(4));
  EXPECT_TRUE(HkIsInCharSelectMenu(4));
  EXPECT_EQ(Players.GetActiveCharacterName(4), nullptr);
  sim::createCharacter(4, L"Dora", "PLAYER_PVE");
  std::wstring byName, byClient;
  // A lookup by name ignores case and works as soon as the character exists, while "id 4" means
  // the character being played and fails until one is selected.
  ASSERT_EQ(HkGetCharFileName(L"dora", byName), HKE_OK);
  EXPECT_NE(HkGetCharFileName(L"id 4", byClient), HKE_OK);  // not selected yet
  sim::selectCharacter(4, L"Dora");
  EXPECT_FALSE(HkIsInCharSelectMenu(4));
  ASSERT_EQ(HkGetCharFileName(L"id 4", byClient), HKE_OK);
  EXPECT_EQ(byClient, byName);
  EXPECT_STREQ(Players.GetActiveCharacterName(4), L"Dora");
  EXPECT_EQ(HkGetAccountDirName(Players.FindAccountFromClientID(4)), L"acct");
  HKPLAYERINFO info;
  ASSERT_EQ(HkGetPlayerInfo(L"Dora", info, false), HKE_OK);
  EXPECT_EQ(info.iClientID, 4u);
  // A docked player has a base and no ship; the ship's ID appears with the launch and leads back
  // to the client.
  EXPECT_EQ(info.iShip, 0u);
  EXPECT_EQ(info.iBaseID, CreateID("Li01_01_Base"));
  sim::launch(4);
  ASSERT_EQ(HkGetPlayerInfo(L"id 4", info, false), HKE_OK);
  EXPECT_NE(info.iShip, 0u);
  EXPECT_EQ(HkGetClientIDByShip(info.iShip), 4u);
  ASSERT_NE(HkGetInspect(4), nullptr);
  EXPECT_TRUE(HkGetInspect(4)->is_player());
  sim::disconnect(4, "logout");
  EXPECT_FALSE(HkIsValidClientID(4));
  // The character is still known, so the error is that its player is not logged in.
  EXPECT_EQ(HkGetPlayerInfo(L"Dora", info, false), HKE_PLAYER_NOT_LOGGED_IN);
  int cash = 0;
  EXPECT_EQ(HkGetCash(L"Dora", cash), HKE_OK);  // characters stay when their player leaves
}

// Account names are compared without case, so "ACCT" is the account already on client 1. The
// second refusal is for a client that already has a player. After the logout the account is free
// for another client.
TEST_F(SessionsTest, AnAccountIsLoggedInOnOneClientAtATime) {
  sim::login(1, "acct");
  EXPECT_THROW(sim::login(2, "ACCT"), sim::ActionError);
  EXPECT_THROW(sim::login(1, "other"), sim::ActionError);
  sim::disconnect(1, "logout");
  sim::login(2, "acct");
  EXPECT_TRUE(HkIsValidClientID(2));
}

TEST_F(SessionsTest, PlayerWithoutGroupIsAGroupOfOne) {
  play(1, "a", L"One");
  play(2, "b", L"Two");
  play(3, "c", L"Three");
  EXPECT_EQ(groupOf(L"One"), std::vector<uint>{1});
  // The members come back in the order given here, not sorted by ID, and 1 and 2 keep their order
  // when 3 leaves.
  sim::formGroup({3, 1, 2});
  EXPECT_EQ(groupOf(L"One"), (std::vector<uint>{3, 1, 2}));
  sim::formGroup({3});  // 3 leaves; the other two stay together
  EXPECT_EQ(groupOf(L"Two"), (std::vector<uint>{1, 2}));
  EXPECT_EQ(groupOf(L"Three"), std::vector<uint>{3});
  sim::disconnect(2, "logout");  // a group of one is no group
  EXPECT_EQ(groupOf(L"One"), std::vector<uint>{1});
}

// After 200 ms the kick time is still 50 ms ahead; the next 100 ms pass it. The disconnect then
// clears the client's data once and sets the kick time back to 0.
TEST_F(SessionsTest, DelayedDisconnectHappensAtTheFirstTickAfterItsTime) {
  play(1, "a", L"One");
  ClientInfo[1].tmKickTime = timeInMS() + 250;
  sim::advanceTime(200);
  EXPECT_TRUE(HkIsValidClientID(1));
  raised.clear();
  sim::advanceTime(100);
  EXPECT_FALSE(HkIsValidClientID(1));
  EXPECT_EQ(raised, std::vector<int>{147});
  const auto disconnects = sim::transcript().eventsFrom(0, "disconnect 1");
  ASSERT_EQ(disconnects.size(), 1u);
  EXPECT_EQ(disconnects[0]->text, "kicked");
  EXPECT_EQ(ClientInfo[1].tmKickTime, 0u);
}

TEST_F(SessionsTest, AccountRingHoldsTheCharactersAndOneNodeWithoutName) {
  sim::login(1, "a");
  for (const wchar_t* name : {L"First", L"Second", L"Third"}) sim::createCharacter(1, name, "PLAYER_PVE");
  const CAccount* account = Players.FindAccountFromClientID(1);
  ASSERT_NE(account, nullptr);
  std::vector<std::wstring> walked;
  const CAccountListNode* node = account->pFirstListNode;
  // The ring has four nodes, the nameless one and three characters, so eight steps go round twice
  // and end on the first node again. Its `prev` must then be Third, which checks the backward link
  // too.
  for (int i = 0; i < 8; ++i, node = node->next) walked.push_back(node->wszCharname);
  EXPECT_EQ(walked, (std::vector<std::wstring>{L"", L"First", L"Second", L"Third", L"", L"First", L"Second",
                                               L"Third"}));
  EXPECT_EQ(node->prev->wszCharname, L"Third");
}

// The characters on the account's ring, in order.
std::vector<std::wstring> ringOf(uint client) {
  std::vector<std::wstring> names;
  const CAccount* account = Players.FindAccountFromClientID(client);
  // Starts behind the nameless node and stops on reaching it again, so an account without
  // characters gives an empty list. The client must be logged in, or there is no account to walk.
  const CAccountListNode* node = account->pFirstListNode->next;
  for (; node != account->pFirstListNode; node = node->next) names.push_back(node->wszCharname);
  return names;
}

// A deletion names the character's file before and after the server's own
// handling, which takes it off the account and frees its name and file; the
// server refuses a character of another account and does nothing when a
// plugin stops it.
TEST_F(SessionsTest, ADeletedCharacterLeavesItsAccountAndFreesItsName) {
  sim::login(1, "a");
  sim::createCharacter(1, L"Keep", "PLAYER_PVE");
  sim::createCharacter(1, L"Gone", "PLAYER_PVE");
  std::wstring file;
  ASSERT_EQ(HkGetCharFileName(L"Gone", file), HKE_OK);
  // The lookup gives the file name without its extension, while the callbacks name it with ".fl".
  const std::string fileName = wstos(file) + ".fl";
  play(2, "b", L"Other");
  EXPECT_THROW(sim::deleteCharacter(2, L"Other"), sim::ActionError);  // playing, not in the menu

  raised.clear();
  sim::deleteCharacter(1, L"Other");  // of another account: refused
  // Both callbacks come although the server refused, so the one after the call does not prove that
  // the character is gone.
  EXPECT_EQ(raised, (std::vector<int>{64, 65}));
  EXPECT_EQ(HkGetCharFileName(L"Other", file), HKE_OK);

  // With this code from callback 64 the server's own handling is left out, callback 65 does not
  // come, and Gone stays on the ring.
  deletionCode = SKIPPLUGINS_NOFUNCTIONCALL;
  raised.clear();
  sim::deleteCharacter(1, L"Gone");
  EXPECT_EQ(raised, std::vector<int>{64});
  EXPECT_EQ(ringOf(1), (std::vector<std::wstring>{L"Keep", L"Gone"}));

  deletionCode = DEFAULT_RETURNCODE;
  deletedFiles.clear();
  sim::deleteCharacter(1, L"Gone");
  // The same name twice: the callback after the deletion still gets the file of a character that
  // no longer exists.
  EXPECT_EQ(deletedFiles, (std::vector<std::string>{fileName, fileName}));
  EXPECT_EQ(ringOf(1), std::vector<std::wstring>{L"Keep"});
  EXPECT_EQ(HkGetCharFileName(L"Gone", file), HKE_CHAR_DOES_NOT_EXIST);
  sim::createCharacter(1, L"Gone", "PLAYER_PVE");
  ASSERT_EQ(HkGetCharFileName(L"Gone", file), HKE_OK);
  // The file name follows from the character's name, so a new Gone gets the same file as the old
  // one.
  EXPECT_EQ(wstos(file) + ".fl", fileName);
}

// Client 7 logs in first, so the result shows the order of IDs, not of logins. It has selected no
// character and still counts as active. A null argument starts the walk and a null result ends it.
TEST_F(SessionsTest, TraverseActiveWalksLoggedInClientsByID) {
  sim::login(7, "a");
  play(3, "b", L"Three");
  std::vector<uint> ids;
  for (PlayerData* p = Players.traverse_active(nullptr); p; p = Players.traverse_active(p))
    ids.push_back(p->iOnlineID);
  EXPECT_EQ(ids, (std::vector<uint>{3, 7}));
}

}  // namespace
