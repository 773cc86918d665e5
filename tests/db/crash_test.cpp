// A crash of the server process (SIGKILL) in the middle of a write-behind run
// while the database is away loses nothing that players were told: vexa-sim
// plays on a prepared tree, earns XP before and during an outage and is
// killed; the next start on the same tree, with the database back, stores
// what the write journal holds, and every kill and its XP count once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "command_output.h"
#include "db/write_record.h"
#include "private_server.h"
#include "program/database.h"
#include "program/private_root.h"
#include "running_sim.h"
#include "util/journal.h"

namespace {

// `count` NPC ships placed and killed by client 1, ships first..first+count-1.
std::string npcKills(int first, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "npc Li01 " + std::to_string(100 * (i + 1)) + " 0 0\n";
  for (int i = 0; i < count; ++i) lines += "kill npc:" + std::to_string(first + i) + " by 1\n";
  return lines;
}

// Alice on client 1, in space at her start.
constexpr const char* kAliceInSpace = "login 1 alice\ncreate 1 Alice PLAYER_PVE\nselect 1 Alice\nlaunch 1\n";

// A server of the case's own with a fresh schema, and a copy of the sample
// tree on it in the sample's own mode (write-behind, with its journal).
class Crash : public ::testing::Test {
 protected:
  Crash()
      : database_(sim::createFreshDatabase(server_.settings(), VEXA_SOURCE_DIR "/db/schema.sql",
                                           VEXA_SOURCE_DIR "/db/seed_skills.sql")),
        root_(VEXA_ROOT) {
    root_.writePluginSettings(database_, std::nullopt);
  }

  // vexa-sim started anew on the tree, playing `script`: what it printed.
  CommandOutput playOnTheTree(const std::string& script) const {
    const std::filesystem::path file = root_.path() / "after.vsim";
    std::ofstream(file) << script;
    return runCommand(std::string(VEXA_SIM) + " --root " + root_.path().string() + " " + file.string() +
                      " </dev/null 2>&1");
  }
  // On `running`: Alice enters and earns 150 XP (three NPC kills) while the
  // database answers; then it is halted and she earns `kills` times 50 more.
  void earnThroughAnOutage(const RunningSim& running, int kills) {
    running.send(std::string(kAliceInSpace) + npcKills(1002, 3));
    ASSERT_TRUE(running.waitFor("Current XP: 150.")) << running.output();
    server_.halt();
    running.send(npcKills(1005, kills));
    ASSERT_TRUE(running.waitFor("Current XP: " + std::to_string(150 + 50 * kills) + ".")) << running.output();
  }
  std::filesystem::path journal() const { return root_.path() / "EXE/flhook_plugins/VEXA/write_journal.bin"; }
  // A journal holding one XP gain of 70 for torn01.
  void journalWithAGain() const {
    JournalOpening opened = Journal::open(journal().string());
    ASSERT_TRUE(opened.journal) << opened.error;
    const WriteRecord gain{
        WriteKind::xpGain, {std::string("torn01"), int32_t{70}}, aboutCharacter("torn01"), 1};
    ASSERT_TRUE(opened.journal->append(encodeWriteRecord(gain)));
  }

  PrivateServer server_;
  const sim::DbSettings database_;
  const sim::PrivateRoot root_;
};

TEST_F(Crash, AKilledServerLosesNothingPlayersWereToldAndCountsNothingTwice) {
  {
    RunningSim running(root_.path(), root_.path() / "before.txt");
    // Told while the database is away, then the process is killed.
    ASSERT_NO_FATAL_FAILURE(earnThroughAnOutage(running, 4));
    running.crash();
    EXPECT_EQ(running.output().find("could not be stored"), std::string::npos) << running.output();
  }
  server_.resume();

  const CommandOutput after = playOnTheTree("sql \"SELECT pve, xp FROM mp_kills\"\nadmin vexa status\n");
  EXPECT_EQ(after.code, 0) << after.output;
  EXPECT_NE(after.output.find("writes wait in the write journal"), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("[sql] 7 | 350\n"), std::string::npos) << after.output;
  // Once the database holds them, the journal is empty again.
  EXPECT_NE(after.output.find("[admin] write journal: 0 writes (0 bytes) in "), std::string::npos)
      << after.output;
  EXPECT_NE(after.output.find(" applied, as server "), std::string::npos) << after.output;
}

// A server ended as an operator ends it while the database is away keeps
// what it could not store in the journal, and the next start stores it.
TEST_F(Crash, AStopWhileTheDatabaseIsAwayKeepsTheQueueInTheJournal) {
  {
    RunningSim running(root_.path(), root_.path() / "before.txt");
    ASSERT_NO_FATAL_FAILURE(earnThroughAnOutage(running, 2));
    running.quit();
    EXPECT_NE(running.output().find("they wait in the write journal for the next start"), std::string::npos)
        << running.output();
  }
  EXPECT_GT(std::filesystem::file_size(journal()), 0u);
  server_.resume();
  const CommandOutput after = playOnTheTree("sql \"SELECT pve, xp FROM mp_kills\"\n");
  EXPECT_NE(after.output.find("[sql] 5 | 250\n"), std::string::npos) << after.output;
}

// The next start comes while the database is still away: what Alice was
// told before the crash is known from the journal, and her next kill counts
// on from it; once the database is back, everything is stored once.
TEST_F(Crash, AStartWhileTheDatabaseIsStillAwayKnowsWhatPlayersWereTold) {
  {
    RunningSim running(root_.path(), root_.path() / "before.txt");
    ASSERT_NO_FATAL_FAILURE(earnThroughAnOutage(running, 4));
    running.crash();
  }
  {
    RunningSim running(root_.path(), root_.path() / "again.txt");
    running.send(std::string(kAliceInSpace) + npcKills(1002, 1) + "admin vexa status\n");
    ASSERT_TRUE(running.waitFor("[admin] write journal: ")) << running.output();
    EXPECT_NE(running.output().find("Current XP: 400."), std::string::npos) << running.output();
    server_.resume();
    running.quit();
    EXPECT_EQ(running.output().find("could not be stored"), std::string::npos) << running.output();
  }
  const CommandOutput after = playOnTheTree("sql \"SELECT pve, xp FROM mp_kills\"\n");
  EXPECT_NE(after.output.find("[sql] 8 | 400\n"), std::string::npos) << after.output;
}

// A journal whose end is torn (a crash in the middle of an append) is cut
// there, with a console line, and the whole records before it are stored.
TEST_F(Crash, ATornJournalEndIsReportedAndCut) {
  journalWithAGain();
  std::ofstream(journal(), std::ios::binary | std::ios::app) << std::string("\x12\x34\x56\x78\x40\x00", 6);

  const CommandOutput after = playOnTheTree("sql \"SELECT charfile, xp FROM mp_kills\"\n");
  EXPECT_EQ(after.code, 0) << after.output;
  EXPECT_NE(after.output.find("ended in a damaged record at byte"), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("6 bytes were cut"), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("[sql] torn01 | 70\n"), std::string::npos) << after.output;
}

// A server switched from write-behind mode to a mode that waits, after a
// crash, stores what the journal holds at its start, once: a second start
// finds the journal empty and the database's mark keeps the gain single.
TEST_F(Crash, AJournalLeftByWriteBehindIsStoredOnceInAModeThatWaits) {
  journalWithAGain();
  root_.writePluginSettings(database_, sim::SqlMode::Kept);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const CommandOutput after = playOnTheTree("sql \"SELECT charfile, xp FROM mp_kills\"\n");
    EXPECT_EQ(after.code, 0) << after.output;
    EXPECT_EQ(after.output.find("writes wait in the write journal") != std::string::npos, start == 0)
        << after.output;
    EXPECT_NE(after.output.find("[sql] torn01 | 70\n"), std::string::npos) << after.output;
    EXPECT_EQ(std::filesystem::file_size(journal()), 0u);
  }
}

}  // namespace
