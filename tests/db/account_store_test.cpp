// The account and character store against the database.
#include <gtest/gtest.h>

#include "db/account_store.h"
#include "db/store_memory.h"
#include "db_test.h"
#include "game/world.h"
#include "output/text.h"
#include "platform/host.h"
#include "store_modes.h"
#include "util/utf8.h"

namespace {

// The cases' helpers, over the plain fixture or the one of every mode.
template <typename Base>
class AccountFixture : public Base {
 public:
  // A character whose save file holds `skilltree` under SKILLTREE (none when
  // empty), as the simulated server keeps it.
  void character(const std::wstring& name, const std::string& fileName, const std::string& skilltree) {
    sim::CharacterRecord record;
    record.name = name;
    record.fileName = fileName;
    // An empty `skilltree` leaves the key out altogether, so the record has no SKILLTREE entry
    // rather than one with an empty value.
    if (!skilltree.empty()) record.fileKeys.push_back({"SKILLTREE", skilltree});
    // The map key is the name in lower case, while the record keeps the spelling it was given.
    sim::world().characters[sim::asciiLower(name)] = std::move(record);
  }

  std::vector<std::string> rowsOf(const std::string& account) const {
    // Base is a template parameter, so without this-> the compiler would not look for sql in it.
    // The order by charfile lets a test compare the whole list.
    return this->sql("SELECT charfile, charname, skilltree FROM mp_chars WHERE mp_id = '" + account +
                     "' ORDER BY charfile");
  }
};

using AccountStoreTest = AccountFixture<DbTest>;
// The cases every connection mode passes alike.
class AccountStoreModes : public AccountFixture<StoreModesTest> {};

// The second call has to find the row and leave it: one row and no console line, so a caller need
// not ask first whether the account exists.
TEST_P(AccountStoreModes, EnsureAccountCreatesTheRowOnce) {
  ensureAccount("acc01");
  ensureAccount("acc01");
  EXPECT_EQ(sql("SELECT id_name, discord_account FROM mp_ids"), std::vector<std::string>{"acc01 | "});
  EXPECT_EQ(console(), "");
}

TEST_F(AccountStoreTest, DiscordAccountIsReadFromTheAccountRow) {
  EXPECT_EQ(getDiscordAccount("acc01"), "");
  exec("INSERT INTO mp_ids (id_name, discord_account) VALUES ('acc01', 'pilot#1234')");
  EXPECT_EQ(getDiscordAccount("acc01"), "pilot#1234");
  EXPECT_EQ(getDiscordAccount("acc02"), "");
  EXPECT_EQ(console(), "");
}

// A PIN is kept per account: 2222 takes the place of 1111 in acc01's one row, and the PIN of acc02
// gets a row of its own.
TEST_P(AccountStoreModes, SecondPinReplacesTheFirst) {
  EXPECT_TRUE(kept(savePin("acc01", "1111")));
  EXPECT_TRUE(kept(savePin("acc01", "2222")));
  EXPECT_TRUE(kept(savePin("acc02", "3333")));
  EXPECT_EQ(sql("SELECT id_name, PIN FROM mpid_connect ORDER BY id_name"),
            (std::vector<std::string>{"acc01 | 2222", "acc02 | 3333"}));
}

TEST_P(AccountStoreModes, SyncRewritesTheAccountsRowsKeepingStoredTypes) {
  exec(
      "INSERT INTO mp_chars (charfile, mp_id, charname, credits, skilltree) VALUES "
      "('file_keep', 'acc01', 'Keeper', 5, 'PLAYER_PVE'), "
      "('file_switch', 'acc01', 'Switcher', 6, 'PLAYER_PVE'), "
      "('file_lower', 'acc01', 'Lower', 7, 'PLAYER_PVP'), "
      "('file_gone', 'acc01', 'Gone', 8, 'PLAYER_PVE'), "
      "('file_other', 'acc02', 'Other', 9, 'PLAYER_PVP')");
  // Each character comes to its type in another way. Keeper has none in the save file and keeps
  // the stored PLAYER_PVE; Switcher's PLAYER_PVP replaces the stored one; Lower's lower-case
  // player_pve is not taken, so PLAYER_PVP stays; Newbie has neither and gets an empty text; Fresh
  // has only the save file's.
  character(L"Keeper", "file_keep", "");
  character(L"Switcher", "file_switch", "PLAYER_PVP");
  character(L"Lower", "file_lower", "player_pve");
  character(L"Newbie", "file_new", "");
  character(L"Fresh", "file_fresh", "PLAYER_PVE");

  // The two lists pair up by position. Gone is in neither, so its row must disappear although
  // nothing here names it.
  syncCharacters("acc01", {"Keeper", "Switcher", "Lower", "Newbie", "Fresh"},
                 {"file_keep", "file_switch", "file_lower", "file_new", "file_fresh"});

  EXPECT_EQ(rowsOf("acc01"), (std::vector<std::string>{
                                 "file_fresh | Fresh | PLAYER_PVE",
                                 "file_keep | Keeper | PLAYER_PVE",
                                 "file_lower | Lower | PLAYER_PVP",
                                 "file_new | Newbie | ",
                                 "file_switch | Switcher | PLAYER_PVP",
                             }));
  // New rows carry no credits yet; the other account is untouched.
  EXPECT_EQ(value("SELECT SUM(credits) FROM mp_chars WHERE mp_id = 'acc01'"), "0");
  EXPECT_EQ(rowsOf("acc02"), std::vector<std::string>{"file_other | Other | PLAYER_PVP"});
  EXPECT_EQ(console(), "");
}

// Two empty lists are of equal length and so a valid call: they say that the account has no
// characters left, and just acc02's row may remain.
TEST_P(AccountStoreModes, SyncOfEmptyListsDeletesTheAccountsRows) {
  exec(
      "INSERT INTO mp_chars (charfile, mp_id, charname) VALUES ('f1', 'acc01', 'One'), ('f2', 'acc02', "
      "'Two')");
  syncCharacters("acc01", {}, {});
  EXPECT_EQ(rowsOf("acc01"), std::vector<std::string>{});
  EXPECT_EQ(rowsOf("acc02").size(), 1u);
}

TEST_P(AccountStoreModes, SyncOfUnequalListsWritesTheLineInWindows1252AndChangesNothing) {
  exec("INSERT INTO mp_chars (charfile, mp_id, charname) VALUES ('f1', 'acc01', 'One')");
  syncCharacters("acc01", {"One", "Two"}, {"f1"});
  // In Windows-1252 ü is the byte FC and ß is DF. The line goes to standard error, not to the
  // console, and the row of f1 must survive, since lists of different lengths cannot be paired.
  EXPECT_EQ(standardError(), "Die Listen 'charnames' und 'charfiles' m\xFCssen gleich gro\xDF sein.\n");
  EXPECT_EQ(rowsOf("acc01"), std::vector<std::string>{"f1 | One | "});
  EXPECT_EQ(console(), "");
}

// A failure half way (here the insert of one character) rolls the whole
// synchronisation back: the account keeps its rows and their types.
TEST_F(AccountStoreTest, FailedSyncLeavesTheRowsAsTheyWere) {
  exec(
      "INSERT INTO mp_chars (charfile, mp_id, charname, skilltree) VALUES "
      "('f1', 'acc01', 'One', 'PLAYER_PVE'), ('f2', 'acc01', 'Two', 'PLAYER_PVP')");
  const std::vector<std::string> before = rowsOf("acc01");
  refuseRow("mp_chars", "charname", "Boom");
  // One would change from PLAYER_PVE to PLAYER_PVP, and Two, absent from the lists, would be
  // deleted, so a sync kept in part would show against `before`.
  character(L"One", "f1", "PLAYER_PVP");
  character(L"Boom", "f3", "");

  syncCharacters("acc01", {"One", "Boom"}, {"f1", "f3"});

  EXPECT_EQ(console(), "SQLException: refused Boom\n");
  EXPECT_EQ(rowsOf("acc01"), before);
}

TEST_F(AccountStoreTest, SyncAgainstAClosedPortReportsOnce) {
  useClosedPort();
  syncCharacters("acc01", {"One"}, {"f1"});
  EXPECT_EQ(occurrences(console(), "SQLException: "), 1);
}

// Rows are matched by the name alone, so the Twin of both accounts changes. The amount replaces
// the stored one, giving 900 and not 1400; a negative one is stored as it is, and Solo keeps -7
// when the second call leaves it out.
TEST_P(AccountStoreModes, CreditsGoToEveryRowOfThatNameInNameOrder) {
  exec(
      "INSERT INTO mp_chars (charfile, mp_id, charname, credits) VALUES "
      "('f1', 'acc01', 'Twin', 1), ('f2', 'acc02', 'Twin', 2), ('f3', 'acc01', 'Solo', 3)");
  updateCharacterCredits({{"Twin", 500}, {"Solo", -7}});
  updateCharacterCredits({{"Twin", 900}});
  EXPECT_EQ(sql("SELECT charfile, credits FROM mp_chars ORDER BY charfile"),
            (std::vector<std::string>{"f1 | 900", "f2 | 900", "f3 | -7"}));
}

// The updates are one write: a failing one keeps none, as in write-behind mode.
TEST_F(AccountStoreTest, FailedCreditsUpdateChangesNoRow) {
  exec(
      "INSERT INTO mp_chars (charfile, mp_id, charname) VALUES ('f1', 'a', 'Alpha'), ('f2', 'a', 'Boom'), "
      "('f3', 'a', 'Zulu')");
  refuseRow("mp_chars", "charname", "Boom", "UPDATE");
  // Alpha and Zulu lie on either side of the refused row, so the zeros show that neither an
  // earlier nor a later update is kept.
  updateCharacterCredits({{"Alpha", 10}, {"Boom", 20}, {"Zulu", 30}});
  EXPECT_EQ(console(), "SQLException: refused Boom\n");
  EXPECT_EQ(sql("SELECT charname, credits FROM mp_chars ORDER BY charfile"),
            (std::vector<std::string>{"Alpha | 0", "Boom | 0", "Zulu | 0"}));
}

TEST_F(AccountStoreTest, RebuildNumbersTheRowsFromOneAndResetsTheCounter) {
  exec(
      "INSERT INTO mp_chars (id, charfile, mp_id, charname, credits, skilltree) VALUES "
      "(7, 'f7', 'a', 'Seven', 70, 'PLAYER_PVE'), (3, 'f3', 'b', 'Three', 30, ''), "
      "(12, 'f12', 'a', 'Twelve', 120, 'PLAYER_PVP')");
  // The new numbers follow the old ones, not the order of insertion: 3 becomes 1, 7 becomes 2 and
  // 12 becomes 3, each row taking its other columns along.
  rebuildCharacterIndex();
  EXPECT_EQ(console(), "Index of mp_chars table has been rebuilt and AUTO_INCREMENT reset.\n");
  EXPECT_EQ(sql("SELECT id, charfile, mp_id, charname, credits, skilltree FROM mp_chars ORDER BY id"),
            (std::vector<std::string>{"1 | f3 | b | Three | 30 | ", "2 | f7 | a | Seven | 70 | PLAYER_PVE",
                                      "3 | f12 | a | Twelve | 120 | PLAYER_PVP"}));
  // Without an id the row takes the counter's next value: 4, where a counter left alone would give
  // 13.
  exec("INSERT INTO mp_chars (charfile, mp_id, charname) VALUES ('f_next', 'a', 'Next')");
  EXPECT_EQ(value("SELECT id FROM mp_chars WHERE charfile = 'f_next'"), "4");
}

TEST_F(AccountStoreTest, RebuildOfAnEmptyTableStartsAtOne) {
  exec("INSERT INTO mp_chars (charfile, mp_id, charname) VALUES ('f', 'a', 'A')");
  // DELETE empties the table but leaves the AUTO_INCREMENT counter where the first insert moved
  // it, so the id 1 below can only come from the rebuild.
  exec("DELETE FROM mp_chars");
  rebuildCharacterIndex();
  exec("INSERT INTO mp_chars (charfile, mp_id, charname) VALUES ('f', 'a', 'A')");
  EXPECT_EQ(value("SELECT id FROM mp_chars"), "1");
}

// A failure while the rows are renumbered rolls the renumbering back: all
// rows stay, with their old numbers, and the completion line is not written.
TEST_F(AccountStoreTest, FailedRebuildLeavesAllRowsInPlace) {
  exec(
      "INSERT INTO mp_chars (id, charfile, mp_id, charname, credits, skilltree) VALUES "
      "(5, 'f1', 'a', 'One', 1, 'PLAYER_PVE'), (9, 'f2', 'a', 'Boom', 2, 'PLAYER_PVP')");
  const std::vector<std::string> before = sql("SELECT * FROM mp_chars ORDER BY id");
  // A complete rebuild would turn 5 into 1 and 9 into 2. Just Boom's update is refused, so a
  // renumbering kept in part would show One with the number 1.
  refuseRow("mp_chars", "charname", "Boom", "UPDATE");
  rebuildCharacterIndex();
  EXPECT_EQ(console(), "SQLException: refused Boom\n");
  EXPECT_EQ(sql("SELECT * FROM mp_chars ORDER BY id"), before);
}

TEST_P(AccountStoreModes, QuotesBackslashesAndNonAsciiRoundTrip) {
  // The store's text is UTF-8: "Jäger" has the bytes C3 A4, "€" E2 82 AC.
  const std::string account = "o'brien\\\"; DROP TABLE mp_ids; --";
  const std::string name = "J\xC3\xA4ger \xE2\x82\xAC O'Neil\\";
  character(fromUtf8(name), "file'1\\", "PLAYER_PVP");
  ensureAccount(account);
  EXPECT_TRUE(kept(savePin(account, "12'34")));
  syncCharacters(account, {name}, {"file'1\\"});
  updateCharacterCredits({{name, 42}});

  // Stored as the characters they are (read back in UTF-8).
  EXPECT_EQ(value("SELECT id_name FROM mp_ids"), "o'brien\\\"; DROP TABLE mp_ids; --");
  EXPECT_EQ(value("SELECT charname FROM mp_chars"), "J\xC3\xA4ger \xE2\x82\xAC O'Neil\\");
  EXPECT_EQ(value("SELECT CONCAT(charfile, ' ', skilltree, ' ', credits) FROM mp_chars"),
            "file'1\\ PLAYER_PVP 42");
  EXPECT_EQ(value("SELECT PIN FROM mpid_connect"), "12'34");

  // Escaped twice, for C++ and for SQL: four backslashes here are two in the statement and one in
  // the name, and two single quotes are one.
  exec(
      "UPDATE mp_ids SET discord_account = 'M\xC3\xBCller' WHERE id_name = 'o''brien\\\\\"; DROP TABLE "
      "mp_ids; --'");
  EXPECT_EQ(getDiscordAccount(account), "M\xC3\xBCller");
  EXPECT_EQ(console(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, AccountStoreModes, ::testing::ValuesIn(kStoreModes), storeModeName);

}  // namespace
