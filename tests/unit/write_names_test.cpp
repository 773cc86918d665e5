// How the console names the writes a stop or a start could not store: each
// kind with its count, and the characters it concerns with their credits and
// XP summed, so that an operator knows whom to mend.
#include "db/write_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/utf8.h"

namespace {

WriteRecord xpGain(const std::string& charfile, const std::string& charname, int32_t xp) {
  return {WriteKind::xpGain, {charfile, xp}, aboutCharacter(charfile, charname, 0, xp)};
}

// A write of ledger lines, one row per {charfile, charname, credits, xp}.
struct Row {
  const char* charfile;
  const char* charname;
  int64_t credits;
  int64_t xp;
};
WriteRecord ledgerLines(std::initializer_list<Row> rows) {
  WriteRecord record{WriteKind::ledgerLines, {std::string("2025-03-05 07:04:09")}, WriteAbout{}};
  for (const Row& row : rows) {
    record.values.insert(record.values.end(),
                         {std::string(row.charfile), std::string(row.charname), std::string("trade reward"),
                          row.credits, row.xp, std::string("detail")});
  }
  return record;
}

TEST(WriteNames, EachKindNamesItsCharactersWithTheirSums) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  const WriteRecord areaTax{WriteKind::areaTax, {uint32_t{7}, std::string("Li01"), std::string("5")}, {}};
  const WriteRecord kill{WriteKind::pveKill, {std::string("f2")}, aboutCharacter("f2")};
  static const struct {
    const char* what;
    std::vector<WriteRecord> writes;
    const char* names;
  } cases[] = {
      {"no character", {areaTax, areaTax}, "an area tax (2)"},
      {"summed per character, in the order of the writes",
       {xpGain("f2", "Bob", 100), xpGain("f1", "Alice", 500), xpGain("f2", "Bob", 50)},
       "an XP gain (3: Bob 150 XP, Alice 500 XP)"},
      {"the rows of ledger lines, credits and XP",
       {ledgerLines({{"f1", "Alice", 500, 0}, {"f2", "Bob", 20, 0}}), ledgerLines({{"f1", "Alice", 0, 600}})},
       "ledger lines (2: Alice 500 credits and 600 XP, Bob 20 credits)"},
      {"a write without a name takes one of another write, else the file",
       {kill, xpGain("f2", "Bob", 5),
        WriteRecord{WriteKind::pveKill, {std::string("f9")}, aboutCharacter("f9")}},
       "a kill counter (2: Bob, file f9), an XP gain (1: Bob 5 XP)"},
      {"kinds by name, a name's control characters shown",
       {areaTax, xpGain("f3", "Line\nend", -7)},
       "an XP gain (1: Line\\nend -7 XP), an area tax (1)"},
      {"a sum stays within 64 bits",
       {ledgerLines({{"f1", "Alice", kMost, 0}, {"f1", "Alice", 1, 0}})},
       "ledger lines (1: Alice 9223372036854775807 credits)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(toUtf8(namesOfWrites(c.writes)), c.names);
  }
}

}  // namespace
