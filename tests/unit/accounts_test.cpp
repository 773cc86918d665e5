// Account linking without a database: the PIN, the walk over an account's
// characters, their cash, and a disabled plugin staying silent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/account_characters.h"
#include "accounts/account_link.h"
#include "frame/plugin.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"
#include "sim_fixture_tree.h"

namespace {

using testing_support::FixtureTree;

// The cases expect 10000 + draw % 90000, so 89999 gives 99999 and 90000 starts over at 10000. The
// limit 4294890000 is 47721 * 90000, the largest multiple of 90000 that fits in 32 bits; taking
// the 77296 draws from there on would make some PINs likelier than others.
TEST(MakePin, IsUniformOverFiveDigitsFromTheSystemsSource) {
  sim::reset();
  static const struct {
    std::vector<uint32_t> draws;
    const char* pin;
  } cases[] = {
      {{0}, "10000"},
      {{89999}, "99999"},
      {{90000}, "10000"},
      {{4294889999u}, "99999"},     // the last draw below the unbiased limit
      {{4294890000u, 7}, "10007"},  // at the limit: drawn again
      {{4294967295u, 4294967295u, 42}, "10042"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pin);
    sim::world().randomValues = c.draws;
    sim::world().randomIndex = 0;
    EXPECT_EQ(makePin(), c.pin);
    // A rejected draw is used up and an accepted one ends the drawing: {4294890000, 7} must take
    // exactly two.
    EXPECT_EQ(sim::world().randomIndex, c.draws.size());
  }
  sim::world().randomValues.clear();
  int lowest = 99999, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string pin = makePin();
    ASSERT_EQ(pin.size(), 5u) << pin;
    const int value = std::stoi(pin);
    ASSERT_TRUE(value >= 10000 && value <= 99999) << pin;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // Each bound leaves about 100 of the 90000 values, so 20000 uniform PINs miss one of them by
  // chance less than once in a billion runs.
  EXPECT_LT(lowest, 10100);
  EXPECT_GT(highest, 99900);
}

// Logs in number 1 as "acct" before each test. A test then either creates characters in the
// simulation or lays out the slot chain by hand with useSlots. The account record holds plain
// pointers to the nodes that `slots_` owns, so they must stay there until the walk is done.
class AccountCharactersTest : public testing::Test {
 protected:
  void SetUp() override { sim::login(1, "acct"); }

  // Replaces the account's character slots by a chain of the given names;
  // `ring` closes it back to the first slot.
  void useSlots(const std::vector<std::wstring>& names, bool ring) {
    // Frees the nodes of the case before; the account record must not be walked again until its
    // first pointer is set below.
    slots_.clear();
    for (const std::wstring& name : names) {
      slots_.push_back(std::make_unique<CAccountListNode>());
      slots_.back()->wszCharname = name;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
      // A ring of one slot points to itself both ways; without `ring` the first `prev` and the
      // last `next` are null.
      slots_[i]->next = i + 1 < slots_.size() ? slots_[i + 1].get() : (ring ? slots_[0].get() : nullptr);
      slots_[i]->prev = i > 0 ? slots_[i - 1].get() : (ring ? slots_.back().get() : nullptr);
    }
    sim::account("acct")->record->pFirstListNode = slots_.empty() ? nullptr : slots_[0].get();
  }

  FixtureTree tree;
  std::vector<std::unique_ptr<CAccountListNode>> slots_;
};

// A name is taken as the player chose it, a control character in it too.
TEST_F(AccountCharactersTest, TakesEveryNameWithItsFile) {
  for (const wchar_t* name : {L"Alice", L"Bad\x01Name", L"J\u00fcrgen"})
    sim::createCharacter(1, name, "PLAYER_PVE");
  const AccountCharacters characters = collectAccountCharacters(1);
  // Both lists follow the order of creation, and the names come out as UTF-8: U+00FC becomes the
  // bytes C3 BC.
  EXPECT_EQ(characters.names, (std::vector<std::string>{"Alice", "Bad\x01Name", "J\xC3\xBCrgen"}));
  EXPECT_EQ(characters.files, (std::vector<std::string>{sim::character(L"Alice")->fileName,
                                                        sim::character(L"Bad\x01Name")->fileName,
                                                        sim::character(L"J\u00fcrgen")->fileName}));
}

// Three things end the walk: a null `next`, the first name coming round again, and two empty slots
// in a row. In the ring "", A, B, C the single empty slot after C is passed over, and A then stops
// the walk. A ring of one empty slot meets itself as the second empty one.
TEST_F(AccountCharactersTest, TheWalkEndsWhereItWouldRepeatOrRunsOutOfNames) {
  static const struct {
    const char* what;
    std::vector<std::wstring> slots;
    bool ring;
    std::vector<std::string> names;
  } cases[] = {
      {"no characters", {L""}, true, {}},
      {"a ring with its empty slot", {L"", L"A", L"B", L"C"}, true, {"A", "B", "C"}},
      {"the first name again", {L"A", L"B", L"A", L"C"}, false, {"A", "B"}},
      {"two empty slots in a row", {L"A", L"", L"", L"B"}, false, {"A"}},
      {"one empty slot goes on", {L"A", L"", L"B", L""}, false, {"A", "B"}},
      {"a control character is a name", {L"A", L"", L"\x7f", L"", L"B"}, false, {"A", "\x7f", "B"}},
      {"names of control characters in a ring", {L"", L"\x01", L"\x02"}, true, {"\x01", "\x02"}},
      {"the end of a chain", {L"A", L"B"}, false, {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useSlots(c.slots, c.ring);
    const AccountCharacters characters = collectAccountCharacters(1);
    EXPECT_EQ(characters.names, c.names);
    // A name without a character still gets an empty file entry, so that both lists keep the same
    // length and index.
    EXPECT_EQ(characters.files, std::vector<std::string>(c.names.size()));  // no such characters
  }
}

TEST_F(AccountCharactersTest, WithoutAccountThereIsNothing) {
  EXPECT_TRUE(collectAccountCharacters(2).names.empty());
  EXPECT_TRUE(collectAccountCharacters(0).files.empty());
}

// The name given twice yields one entry, a negative amount is kept as it is, and a name without a
// character is listed with 0 instead of being left out.
TEST_F(AccountCharactersTest, CreditsByNameKeepTheLastValue) {
  sim::createCharacter(1, L"Alice", "PLAYER_PVE");
  sim::createCharacter(1, L"J\u00fcrgen", "PLAYER_PVP");
  sim::character(L"Alice")->cash = 1234;
  sim::character(L"J\u00fcrgen")->cash = -5;
  const std::map<std::string, int32_t> expected = {{"Alice", 1234}, {"J\xC3\xBCrgen", -5}, {"Nobody", 0}};
  EXPECT_EQ(collectCharacterCredits({"Nobody", "J\xC3\xBCrgen", "Alice", "Alice"}), expected);
}

// The plugin loaded in-process, switched off: character selection and
// "/register" reach neither the store nor the launcher.
TEST(AccountLink, ADisabledPluginSendsNeitherNoticeNorVersion) {
  FixtureTree tree;
  // Also needed when an earlier test stopped at a failed ASSERT and so skipped a clear at its end.
  sim::pluginHost().clear();
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
  pluginEnabled = false;
  sim::login(1, "acct");
  sim::createCharacter(1, L"Alice", "PLAYER_PVE");
  // Marked after the login and the creation, so that only what the selection causes is looked at.
  const size_t from = sim::transcript().size();
  sim::selectCharacter(1, L"Alice");
  EXPECT_TRUE(sim::transcript().eventsFrom(from, "chat 1").empty());
  EXPECT_TRUE(sim::transcript().eventsFrom(from, "launcher 1").empty());
  const size_t typed = sim::transcript().size();
  sim::say(1, L"/register", 0x10001);
  const std::vector<const sim::Event*> replies = sim::transcript().eventsFrom(typed, "chat 1");
  // An ASSERT, because the next line reads the first reply and must not run when there is none.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]->text, "VEXA-SERVER is disabled.");
  sim::pluginHost().clear();
}

}  // namespace
