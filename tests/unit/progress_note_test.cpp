// A note of a character's progress reads back as it was made, also through
// the journal's bytes, and a record that is no whole note gives nothing.
#include "db/progress_note.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

CharacterProgress someProgress() {
  CharacterProgress progress;
  progress.xp = std::numeric_limits<int64_t>::max();
  progress.skills = {"j\xC3\xA4ger", 3, 1, 7, 0};
  progress.kills = {1, std::numeric_limits<int32_t>::max(), 0, 42};
  progress.skillTree = "PLAYER_PVP";
  return progress;
}

TEST(ProgressNote, ANoteReadsBackAsItWasMadeAlsoFromItsBytes) {
  const WriteRecord note = progressNote("j\xC3\xA4ger", someProgress(), 77);
  EXPECT_EQ(note.sequence, 77u);
  EXPECT_TRUE(isJournalNote(note.kind));
  const std::optional<WriteRecord> decoded = decodeWriteRecord(encodeWriteRecord(note));
  ASSERT_TRUE(decoded.has_value());
  const auto read = progressOfNote(*decoded);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->first, "j\xC3\xA4ger");
  EXPECT_EQ(read->second, someProgress());
}

TEST(ProgressNote, ARecordThatIsNoWholeNoteGivesNothing) {
  WriteRecord shortNote = progressNote("f", someProgress(), 1);
  shortNote.values.pop_back();
  WriteRecord wrongType = progressNote("f", someProgress(), 1);
  wrongType.values[1] = int32_t{5};  // XP is 64 bits wide
  WriteRecord aWrite = progressNote("f", someProgress(), 1);
  aWrite.kind = WriteKind::xpGain;
  for (const WriteRecord& record : {shortNote, wrongType, aWrite}) EXPECT_FALSE(progressOfNote(record));
  EXPECT_FALSE(isJournalNote(WriteKind::xpGain));
}

}  // namespace
