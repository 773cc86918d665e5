// How the worker groups a batch: writes of one kind share a statement where
// the writes they pass touch other rows or only add to the same one, and
// never pass a write that could change what they find.
#include "db/write_batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/store_writes.h"

namespace {

// The charfile is always the first value and also goes into the record's WriteAbout; `more`
// follows it, so gain("a") holds the values "a" and 5. The other character helpers differ from
// this one only in the kind and the value they add.
WriteRecord write(WriteKind kind, const std::string& charfile, std::vector<DbParam> more = {}) {
  std::vector<DbParam> values{charfile};
  values.insert(values.end(), more.begin(), more.end());
  return {kind, std::move(values), aboutCharacter(charfile)};
}
WriteRecord kill(const std::string& charfile) {
  return write(WriteKind::pveKill, charfile);
}
WriteRecord gain(const std::string& charfile) {
  return write(WriteKind::xpGain, charfile, {int32_t{5}});
}
WriteRecord loss(const std::string& charfile) {
  return write(WriteKind::xpLoss, charfile, {int32_t{5}});
}
WriteRecord set(const std::string& charfile) {
  return write(WriteKind::xpSet, charfile, {int64_t{5}});
}
// One whole ledger line: a time, then the six values of a single row. Its WriteAbout is empty, so
// the record names no character there.
WriteRecord ledger() {
  return {WriteKind::ledgerLines,
          {std::string("2027-01-01 00:00:00"), std::string("a"), std::string("A"), std::string("k"),
           int64_t{0}, int64_t{1}, std::string()},
          WriteAbout{}};
}

// A row of the table below. Groups are given as indexes into `batch`; `rowsPerStatement` comes
// last so that only the row limit case has to set it.
struct Case {
  const char* name;
  std::vector<WriteRecord> batch;
  std::vector<std::vector<std::size_t>> groups;  // members, in the order the groups run
  std::size_t rowsPerStatement = kRowsPerStatement;
};

TEST(WriteBatches, GroupsOnlyWhatMayShareAStatement) {
  // In the interleaved case kill "b" (2) joins kill "a" (0) by passing gain "a" (1), which is
  // another character's. In the loss case gain 2 may not pass loss 1 of its own character, so
  // three groups remain. "abc" and "ABC " differ in bytes, yet they too keep their order.
  const Case cases[] = {
      {"gains of several characters", {gain("a"), gain("b"), gain("a")}, {{0, 1, 2}}},
      {"kills and gains interleaved", {kill("a"), gain("a"), kill("b"), gain("b")}, {{0, 2}, {1, 3}}},
      {"a loss between two gains of its character", {gain("a"), loss("a"), gain("a")}, {{0}, {1}, {2}}},
      {"a loss of another character", {gain("a"), loss("b"), gain("a")}, {{0, 2}, {1}}},
      {"a set between gains of its character", {set("a"), gain("a"), set("a")}, {{0}, {1}, {2}}},
      {"keys a collation may hold equal", {set("abc"), gain("ABC "), set("abc")}, {{0}, {1}, {2}}},
      {"keys beyond ASCII", {set("\xC3\xA4"), gain("\xC3\xA5"), set("\xC3\xA4")}, {{0}, {1}, {2}}},
      {"a write of several tables",
       {gain("a"), write(WriteKind::characterDeleted, "b"), gain("c")},
       {{0}, {1}, {2}}},
      {"ledger lines between kills", {kill("a"), ledger(), kill("b"), ledger()}, {{0, 2}, {1}, {3}}},
      {"a record of other values", {gain("a"), write(WriteKind::xpGain, "b"), gain("c")}, {{0, 2}, {1}}},
      {"the statement's row limit", {gain("a"), gain("b"), gain("c")}, {{0, 1}, {2}}, 2},
  };
  for (const Case& c : cases) {
    // The pointers lead into `c.batch`, which outlives the groups made from them.
    std::vector<const WriteRecord*> batch;
    for (const WriteRecord& record : c.batch) batch.push_back(&record);
    std::vector<std::vector<std::size_t>> groups;
    for (const WriteGroup& group : groupWrites(batch, c.rowsPerStatement)) {
      // A member is an index into the batch, so its record can be checked against the kind of the
      // group that took it.
      for (std::size_t member : group.members) EXPECT_EQ(c.batch[member].kind, group.kind) << c.name;
      groups.push_back(group.members);
    }
    // Compares the order of the groups as well as their members: {{1}, {0, 2}} would fail where
    // {{0, 2}, {1}} is expected.
    EXPECT_EQ(groups, c.groups) << c.name;
  }
}

// The statement of several rows repeats the kind's own value list: with one
// row it is the kind's own statement.
TEST(WriteBatches, SeveralRowsRepeatTheOwnValueList) {
  for (WriteKind kind :
       {WriteKind::pveKill, WriteKind::pvpKill, WriteKind::pvpDeath, WriteKind::pveDeath, WriteKind::xpGain,
        WriteKind::xpSet, WriteKind::tradeMission, WriteKind::pveMission}) {
    // Ends the test at a kind that does not share statements, before a statement of several rows
    // is asked for.
    ASSERT_TRUE(takesSeveralRows(kind)) << writeKindName(kind);
    EXPECT_EQ(severalRowsStatement(kind, 1), writeStatementOf(kind)->statement) << writeKindName(kind);
  }
  EXPECT_FALSE(takesSeveralRows(WriteKind::xpLoss));
  // Two rows bind four parameters, a charfile and an XP value each. VALUES(xp) is the value of the
  // row at hand, so two gains of 5 for one charfile add 10.
  EXPECT_EQ(
      severalRowsStatement(WriteKind::xpGain, 2),
      "INSERT INTO mp_kills (charfile, pve, pvp, pvp_deaths, pve_deaths, xp) VALUES (?, 0, 0, 0, 0, ?), "
      "(?, 0, 0, 0, 0, ?) ON DUPLICATE KEY UPDATE xp = xp + VALUES(xp)");
}

}  // namespace
