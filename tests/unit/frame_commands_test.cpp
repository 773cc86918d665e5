// The rules by which a typed chat line finds its command row.
#include <cppconn/exception.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/callback_boundary.h"
#include "frame/commands.h"
#include "frame/plugin.h"
#include "support/unexpected_errors.h"

namespace {

struct Call {
  std::wstring command;
  std::wstring arguments;
};
std::vector<Call> calls;
bool declineNext = false;

bool record(uint, const std::wstring&, const std::wstring& arguments, const wchar_t* usage) {
  if (declineNext) {
    declineNext = false;
    return false;
  }
  calls.push_back({usage, arguments});
  return true;
}

// The plugin's rows, each recording under its own command text.
const UserCommand recordingTable[] = {
    {L"/template", record, L"/template", false}, {L"/template*", record, L"/template*", false},
    {L"/base", record, L"/base", false},         {L"/register", record, L"/register", false},
    {L"/wps", record, L"/wps", false},           {L"/mission", record, L"/mission", false},
    {L"/activemission", record, L"/activemission", false},
    {L"/clearmission", record, L"/clearmission", false},
    {L"/char", record, L"/char", false},         {L"/skill", record, L"/skill", false},
    {L"/enc", record, L"/enc", false},
};

TEST(DispatchCommand, MatchesRowsByPrefixAndBlank) {
  static const struct {
    const wchar_t* typed;
    bool handled;
    const wchar_t* row;
    const wchar_t* arguments;
  } cases[] = {
      {L"/mission T12", true, L"/mission", L"T12"},
      {L"/missions", false, L"", L""},
      {L"/MISSION", true, L"/mission", L""},
      {L"/mission  T1", true, L"/mission", L" T1"},
      {L"/Mission t1", true, L"/mission", L"t1"},  // arguments keep the typed case
      {L"/template*", true, L"/template*", L""},
      {L"/template", true, L"/template", L""},
      {L"/TEMPLATE* x", true, L"/template*", L"x"},
      {L"/charx", false, L"", L""},
      {L"/char anything at all", true, L"/char", L"anything at all"},
      {L"/Register", true, L"/register", L""},
      {L"/skill PVE1", true, L"/skill", L"PVE1"},
      {L"/enc", true, L"/enc", L""},
      {L"/activemission ", true, L"/activemission", L""},
      {L"mission T1", false, L"", L""},
      {L"", false, L"", L""},
      {L"/", false, L"", L""},
  };
  for (const auto& c : cases) {
    calls.clear();
    pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
    const bool handled = dispatchCommand(recordingTable, 1, c.typed);
    SCOPED_TRACE(testing::Message() << "typed: " << std::string(c.typed, c.typed + wcslen(c.typed)));
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(pluginReturnCode, c.handled ? SKIPPLUGINS_NOFUNCTIONCALL : DEFAULT_RETURNCODE);
    if (c.handled) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].command, c.row);
      EXPECT_EQ(calls[0].arguments, c.arguments);
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
}

TEST(DispatchCommand, DeclinedRowFallsThroughToTheNextMatch) {
  calls.clear();
  declineNext = true;
  // "/template" declines; "/template*" does not match "/template x"; nothing else matches.
  EXPECT_FALSE(dispatchCommand(recordingTable, 1, L"/template x"));
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
  EXPECT_TRUE(calls.empty());
}

TEST(DispatchCommand, PluginTableHasElevenRowsInOrder) {
  static const wchar_t* const expected[] = {L"/template", L"/template*", L"/base",         L"/register",
                                            L"/wps",      L"/mission",   L"/activemission", L"/clearmission",
                                            L"/char",     L"/skill",     L"/enc"};
  ASSERT_EQ(std::size(userCommands), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(userCommands[i].command, expected[i]);
    // "/template*" shares the handler and the usage text of "/template".
    const std::wstring usage = std::wstring(L"Usage: ") + (i == 1 ? L"/template" : expected[i]);
    EXPECT_EQ(userCommands[i].usage, usage) << i;
  }
}

}  // namespace

namespace {

bool failing(uint, const std::wstring&, const std::wstring&, const wchar_t*) {
  throw sql::SQLException("store down", "HY000", 2002);
}

// An error escaping a command ends it at the callback boundary: the line counts
// as not handled, the return code stays as the dispatch set it, and the error
// never reaches the host.
TEST(CallbackBoundary, FailingCommandCountsAsNotHandled) {
  static const UserCommand table[] = {{L"/char", failing, L"Usage: /char", false}};
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
  const bool handled = guardCallback("OnUserCommand", false, [] { return dispatchCommand(table, 1, L"/char"); });
  EXPECT_FALSE(handled);
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
  bool reached = false;
  guardCallback("OnUserCommand", [&] {
    reached = true;
    throw 42;
  });
  EXPECT_TRUE(reached);
  EXPECT_EQ(testing_support::takeUnexpectedErrors(), 1u);  // the 42; the store's error passes quietly
}

}  // namespace
