// Characters whose names read like the host's client reference ("id 3"),
// played against the real database: whatever such a player does, he does it
// to himself, and nothing of the player on the client his name points at
// changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/world.h"
#include "missions/mission_state.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "sample_db_test.h"
#include "server/server.h"
#include "unit/sample_server.h"
#include "util/utf8.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

constexpr uint kNamer = 1;   // plays the character with the name of the case
constexpr uint kTarget = 2;  // Bob, whom he orders a bounty on and kills
constexpr uint kCarol = 3;   // the client the names point at

constexpr uint kSystemChat = 0x10001;

struct NameCase {
  const char* what;  // the case's name in the test's name
  const wchar_t* name;
};

const NameCase kNameCases[] = {
    {"LowerCase", L"id 3"},      {"UpperCase", L"ID 3"},     {"LeadingZero", L"id 03"},
    {"TrailingBlank", L"id 3 "}, {"LeadingBlank", L" id 3"},
};

class NamesAsClientReference : public SampleDbTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  static uint ship(uint client) { return sim::world().clients[client].shipID; }
  static int cash(const std::wstring& name) { return sim::character(name)->cash; }

  // Everything of Carol's: her cash, her missions in memory, and every row
  // of hers (by file, and her ledger lines by name).
  Lines carol() const {
    const std::string file = sim::character(L"Carol")->fileName;
    const std::string where = " WHERE charfile = '" + file + "'";
    Lines all{"cash " + std::to_string(cash(L"Carol"))};
    const CharacterMissions* missions = findMissions(file);
    all.push_back(missions && !isEmpty(missions->activeTrade) ? "trade mission" : "no trade mission");
    for (const char* table : {"mp_chars", "mp_kills", "skills", "bountyhunt", "vexa_active_missions",
                              "vexa_ledger", "vexa_bounty_claims"})
      for (const std::string& row : sql(std::string("SELECT * FROM ") + table + where))
        all.push_back(std::string(table) + ": " + row);
    for (const std::string& row : sql("SELECT COUNT(*) FROM vexa_ledger WHERE charname = 'Carol'"))
      all.push_back("ledger lines by name: " + row);
    return all;
  }

  static Lines chat(uint client, std::size_t from) { return SampleServer::chat(client, from); }
};

TEST_P(NamesAsClientReference, ActOnTheirOwnCharacterOnly) {
  const std::wstring name = GetParam().name;
  // Carol, with XP enough for a skill and a trade mission.
  sim::login(kCarol, "carol");
  sim::createCharacter(kCarol, L"Carol", "PLAYER_PVE");
  exec("INSERT INTO mp_kills (charfile, xp) VALUES ('" + sim::character(L"Carol")->fileName + "', 100000)");
  sim::selectCharacter(kCarol, L"Carol");
  sim::say(kCarol, L"/mission T1", kSystemChat);
  SampleServer::play(kTarget, "bob", L"Bob");
  sim::launch(kTarget);
  SampleServer::play(kNamer, "namer", name);
  const Lines before = carol();
  ASSERT_NE(before[1], "no trade mission");
  const std::size_t from = sim::transcript().size();

  sim::say(kNamer, L"/char", kSystemChat);
  sim::say(kNamer, L"/skill PVE3", kSystemChat);
  sim::say(kNamer, L"/clearmission", kSystemChat);
  // He is told of his own XP: none to buy a level with.
  const Lines replies = chat(kNamer, from);
  EXPECT_NE(std::find(replies.begin(), replies.end(), "Current XP: 0"), replies.end());
  EXPECT_TRUE(std::any_of(replies.begin(), replies.end(),
                          [](const std::string& line) { return line.rfind("Not enough XP", 0) == 0; }));

  // A bounty on Bob is paid from his own cash, and paid back to him for Bob's
  // destruction.
  sim::launch(kNamer);
  sim::setTarget(kNamer, ship(kTarget));
  sim::launcherRequest(kNamer, '6', "SETBOUNTY:500");
  EXPECT_EQ(cash(name), 1500);
  sim::destroyShip(ship(kTarget), ship(kNamer), DC_GUN);
  sim::runDeferred();
  EXPECT_EQ(cash(name), 2000);
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt"), "0");

  EXPECT_EQ(carol(), before);
  EXPECT_EQ(chat(kCarol, from), Lines{});
}

INSTANTIATE_TEST_SUITE_P(EachSpelling, NamesAsClientReference, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
