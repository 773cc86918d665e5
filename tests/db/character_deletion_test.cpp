// A deleted character's rows go in one write: a write journal read at a
// start knows of the deletion.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "db/progress_note.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "sample_db_test.h"
#include "store_modes.h"
#include "util/journal.h"

namespace {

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
