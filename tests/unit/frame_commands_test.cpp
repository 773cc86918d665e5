// The rules by which a typed chat line finds its command row.
#include <cppconn/exception.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/callback_boundary.h"
#include "frame/commands.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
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

// Rows named like the plugin's, each recording under its own command text.
const UserCommand recordingTable[] = {
    {L"/template", record, L"/template", false},
    {L"/template*", record, L"/template*", false},
    {L"/base", record, L"/base", false},
    {L"/register", record, L"/register", false},
    {L"/wps", record, L"/wps", false},
    {L"/mission", record, L"/mission", false},
    {L"/activemission", record, L"/activemission", false},
    {L"/clearmission", record, L"/clearmission", false},
    {L"/char", record, L"/char", false},
    {L"/skill", record, L"/skill", false},
    {L"/enc", record, L"/enc", false},
};

// Each case starts from a freshly loaded plugin.
class DispatchCommand : public testing::Test {
 protected:
  void SetUp() override {
    resetPlugin();
    calls.clear();
    declineNext = false;
  }
};

TEST_F(DispatchCommand, MatchesRowsByPrefixAndBlank) {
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
    // The code an earlier handler left, the other one than the case expects:
    // the dispatch must write its own.
    pluginReturnCode = c.handled ? DEFAULT_RETURNCODE : SKIPPLUGINS_NOFUNCTIONCALL;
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

TEST_F(DispatchCommand, DeclinedRowFallsThroughToTheNextMatch) {
  declineNext = true;
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;  // left by an earlier handler
  // "/template" declines; "/template*" does not match "/template x"; nothing else matches.
  EXPECT_FALSE(dispatchCommand(recordingTable, 1, L"/template x"));
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
  EXPECT_TRUE(calls.empty());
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
  resetPlugin();
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;  // left by an earlier handler
  const bool handled =
      guardCallback("OnUserCommand", false, [] { return dispatchCommand(table, 1, L"/char"); });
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
