// The host's client reference ("id <client>") and the names that read like
// it: a name someone typed or the database keeps never reaches the host in a
// form it could take for another client.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/player.h"
#include "server/server.h"
#include "sim_fixture_tree.h"
#include "util/client_reference.h"
#include "util/utf8.h"

namespace {

using testing_support::FixtureTree;

TEST(ClientReference, NamesThatTheHostCouldReadAsOne) {
  static const struct {
    const wchar_t* name;
    bool reads;
  } cases[] = {
      {L"id 3", true},   {L"ID 3", true},    {L"iD 3", true},    {L"id 03", true}, {L"id 3 ", true},
      {L" id 3", true},  {L"\tid\t3", true}, {L"id 3abc", true}, {L"id  3", true}, {L"Id Software", true},
      {L"id3", false},   {L"idle 3", false}, {L"Sid 3", false},  {L"id", false},   {L"", false},
      {L"Carol", false}, {L"i d 3", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readsAsClientReference(c.name), c.reads) << '"' << toUtf8(c.name) << '"';
  EXPECT_EQ(clientReference(42), L"id 42");
}

// A name is looked up as a name: one that reads as a client reference goes to
// the host as the reference of the client playing it, whatever client its
// digits name.
TEST(ClientReference, ANameIsLookedUpAsTheCharacterOfThatName) {
  FixtureTree tree;
  sim::login(1, "namer");
  sim::createCharacter(1, L"id 3", "PLAYER_PVE");
  sim::login(3, "carol");
  sim::createCharacter(3, L"Carol", "PLAYER_PVE");
  sim::selectCharacter(3, L"Carol");
  const std::string namer = sim::character(L"id 3")->fileName;
  const std::string carol = sim::character(L"Carol")->fileName;

  // Not in game: the host cannot be asked for him by name.
  EXPECT_EQ(nameReference(L"id 3"), std::nullopt);
  EXPECT_EQ(characterFileOf(L"id 3"), "");

  sim::selectCharacter(1, L"id 3");
  EXPECT_EQ(nameReference(L"id 3"), std::optional<std::wstring>(L"id 1"));
  EXPECT_EQ(nameReference(L"ID 3"), std::optional<std::wstring>(L"id 1"));
  EXPECT_EQ(nameReference(L"id 03"), std::nullopt);
  EXPECT_EQ(nameReference(L"Carol"), std::optional<std::wstring>(L"Carol"));
  EXPECT_EQ(characterFileOf(L"id 3"), namer);
  EXPECT_EQ(activeCharacterFile(1), namer);
  EXPECT_EQ(characterReference(carol, L"anything"), std::optional<std::wstring>(L"id 3"));
  ClientsByCharacterFile inGame;
  EXPECT_EQ(inGame.clientOf(namer), 1u);
  EXPECT_EQ(inGame.clientOf(carol), 3u);
  EXPECT_EQ(inGame.clientOf(""), 0u);
}

}  // namespace
