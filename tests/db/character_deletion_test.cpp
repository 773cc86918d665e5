// A character deleted at the character selection takes what the plugin kept
// of him along: his rows, the bounty on him, his missions in the database and
// in memory; a new character given the same name gets the same file and
// starts from nothing, while the ledger keeps the old one's lines. A
// deletion the server did not make changes nothing. A write journal read at a
// start knows of the deletion too.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/ledger.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/db_text.h"
#include "db/progress_note.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "frame/hooks.h"
#include "missions/mission_state.h"
#include "missions/stored_missions.h"
#include "sample_db_test.h"
#include "server/server.h"
#include "store_modes.h"
#include "unit/sample_server.h"
#include "util/journal.h"

namespace {

using testing_support::SampleServer;

constexpr uint kAlice = 1;
constexpr uint kBob = 2;
constexpr uint kMallory = 3;

// The tables that hold a character's rows, as one line of counts.
constexpr const char* kRowTables[] = {"mp_chars", "mp_kills", "skills", "vexa_active_missions", "bountyhunt"};

class CharacterDeletion : public SampleDbTest, public ::testing::WithParamInterface<StoreMode> {
 protected:
  void SetUp() override {
    SampleDbTest::SetUp();
    useStoreMode(GetParam());
    ledgerEnabled = true;
    SampleServer::play(kAlice, "alice", L"Alice");
    SampleServer::play(kBob, "bob", L"Bob");
    alice = characterFileOf(L"Alice");
    bob = characterFileOf(L"Bob");
    earnEverything(kAlice, alice, L"Alice");
    earnEverything(kBob, bob, L"Bob");
  }

  // XP with its ledger line, counters, skills, a bounty and a trade mission.
  static void earnEverything(uint client, const std::string& charfile, const std::wstring& name) {
    grantXp(charfile, name, 1500, "test");
    addPveKill(charfile);
    addPvpDeath(charfile);
    saveSkills({charfile, 2, 1, 0, 0});
    addBounty(charfile, dbText(name), 700);
    sim::say(client, L"/mission T1", 0x10001);
  }

  // How many rows each table holds of the character.
  std::string rowsOf(const std::string& charfile) const {
    std::string query = "SELECT ";
    for (const char* table : kRowTables)
      query += std::string(query.size() > 7 ? ", " : "") + "(SELECT COUNT(*) FROM " + table +
               " WHERE charfile = '" + charfile + "')";
    return value(query);
  }
  std::string ledgerLinesOf(const std::string& charfile) const {
    return value("SELECT COUNT(*) FROM vexa_ledger WHERE charfile = '" + charfile + "'");
  }

  // What the features read of the character: XP, counters, skills, bounty.
  static std::string progressOf(const std::string& charfile) {
    const KillCounters kills = getKillCounters(charfile).value();
    const SkillLevels skills = getSkills(charfile).value();
    return std::to_string(getXp(charfile).value()) + " XP, " + std::to_string(kills.pve) + "/" +
           std::to_string(kills.pvpDeaths) + " kills/deaths, skills " +
           std::to_string(skills.tradecreditsboost) + std::to_string(skills.autotradewaypoint) + ", bounty " +
           std::to_string(getBountyCredits(charfile).value());
  }
  static bool hasActiveMission(const std::string& charfile) {
    const CharacterMissions* missions = missionsWithStored(charfile, L"");
    return missions && (!isEmpty(missions->activeTrade) || !isEmpty(missions->activePve));
  }

  // Alice leaves the game for the character selection and deletes herself.
  static void aliceDeletesHerself() {
    sim::disconnect(kAlice, "logout");
    sim::login(kAlice, "alice");
    sim::deleteCharacter(kAlice, L"Alice");
  }

  std::string alice;
  std::string bob;
};

constexpr const char* kEarned = "1500 XP, 1/1 kills/deaths, skills 21, bounty 700";
constexpr const char* kNothing = "0 XP, 0/0 kills/deaths, skills 00, bounty 0";

TEST_P(CharacterDeletion, ANewCharacterOfTheNameStartsFromNothingAndTheLedgerKeepsItsLines) {
  ASSERT_EQ(progressOf(alice), kEarned);
  ASSERT_TRUE(hasActiveMission(alice));
  ASSERT_EQ(rowsOf(alice), "1 | 1 | 1 | 1 | 1");
  const std::string ledgerLines = ledgerLinesOf(alice);
  ASSERT_NE(ledgerLines, "0");

  aliceDeletesHerself();
  EXPECT_EQ(progressOf(alice), kNothing);
  EXPECT_FALSE(hasActiveMission(alice));
  EXPECT_EQ(rowsOf(alice), "0 | 0 | 0 | 0 | 0");
  EXPECT_EQ(ledgerLinesOf(alice), ledgerLines);

  sim::createCharacter(kAlice, L"Alice", "PLAYER_PVE");
  ASSERT_EQ(characterFileOf(L"Alice"), alice);
  sim::selectCharacter(kAlice, L"Alice");
  EXPECT_EQ(progressOf(alice), kNothing);
  EXPECT_FALSE(hasActiveMission(alice));
  EXPECT_EQ(rowsOf(alice), "1 | 0 | 0 | 0 | 0");
  EXPECT_EQ(ledgerLinesOf(alice), ledgerLines);

  // Bob keeps everything.
  EXPECT_EQ(progressOf(bob), kEarned);
  EXPECT_TRUE(hasActiveMission(bob));
  EXPECT_EQ(rowsOf(bob), "1 | 1 | 1 | 1 | 1");
  EXPECT_EQ(console(), "");
}

// The deletion callbacks as the host raises them, for Alice's file.
CHARACTER_ID fileOf(const std::string& charfile) {
  CHARACTER_ID id{};
  const std::string name = charfile + ".fl";
  name.copy(id.szCharFilename, sizeof id.szCharFilename - 1);
  return id;
}

TEST_P(CharacterDeletion, ADeletionTheServerDidNotMakeChangesNothing) {
  sim::login(kMallory, "mallory");
  static const struct {
    const char* what;
    void (*deletion)(const std::string& charfile);
  } cases[] = {
      // A request of another account for Alice's file, which the server refuses.
      {"of another account", [](const std::string&) { sim::deleteCharacter(kMallory, L"Alice"); }},
      // The server kept the character: it is still on her account after 65.
      {"kept by the server",
       [](const std::string& charfile) {
         OnDestroyCharacter(fileOf(charfile), kAlice);
         OnDestroyCharacterAfter(fileOf(charfile), kAlice);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.deletion(alice);
    EXPECT_EQ(progressOf(alice), kEarned);
    EXPECT_TRUE(hasActiveMission(alice));
    EXPECT_EQ(rowsOf(alice), "1 | 1 | 1 | 1 | 1");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CharacterDeletion, ::testing::ValuesIn(kStoreModes), storeModeName);

// Write-behind: a start that finds a note of the character, his deletion and
// a write after it in the journal serves what the database holds once the
// journal is stored.
using CharacterDeletionJournal = SampleDbTest;

TEST_F(CharacterDeletionJournal, AJournalReadAtAStartKnowsOfTheDeletion) {
  useStoreMode(StoreMode::writeBehind);
  const std::string path = "deletion_journal.bin";
  {
    CharacterProgress earned;
    earned.xp = 1500;
    earned.kills.pve = 4;
    earned.skills = {"pilot", 2, 1, 0, 0};
    const WriteRecord records[] = {
        progressNote("pilot", earned, 1),
        {WriteKind::characterDeleted, {std::string("pilot")}, aboutCharacter("pilot"), 2},
        {WriteKind::pveKill, {std::string("pilot")}, aboutCharacter("pilot"), 3},
    };
    JournalOpening opened = Journal::open(path);
    ASSERT_TRUE(opened.journal) << opened.error;
    for (const WriteRecord& record : records) ASSERT_TRUE(opened.journal->append(encodeWriteRecord(record)));
  }
  openWriteJournal(path, std::chrono::milliseconds(0));
  EXPECT_EQ(getXp("pilot").value(), 0);
  EXPECT_EQ(getKillCounters("pilot").value().pve, 1);
  EXPECT_EQ(getSkills("pilot").value(), (SkillLevels{"pilot", 0, 0, 0, 0}));
  EXPECT_EQ(sql("SELECT pve, xp FROM mp_kills WHERE charfile = 'pilot'"), std::vector<std::string>{"1 | 0"});
}

}  // namespace
