// The callback boundary: which errors end a callback quietly, which are
// counted and named on the console, and the checks that see the latter.
#include <cppconn/exception.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/callback_boundary.h"
#include "db/progress_store.h"
#include "frame/hooks.h"
#include "frame/plugin.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "program/script.h"
#include "sim_fixture_tree.h"
#include "support/unexpected_errors.h"

namespace {

TEST(CallbackBoundary, StoreErrorsPassQuietlyEveryOtherErrorIsNamed) {
  static const struct {
    const char* what;
    std::function<void()> raise;
    const char* console;  // empty: quiet, not counted
  } cases[] = {
      {"SQL error", [] { throw sql::SQLException("Unknown server host", "HY000", 2005); }, ""},
      {"missing skill", [] { throw SkillNotFound("flying"); }, ""},
      {"runtime error", [] { throw std::runtime_error("store down"); },
       "VEXA: error in OnTest: store down\n"},
      {"logic error", [] { throw std::out_of_range("map::at"); }, "VEXA: error in OnTest: map::at\n"},
      {"empty message", [] { throw std::runtime_error(""); }, "VEXA: error in OnTest: \n"},
      {"no std::exception", [] { throw 42; },
       "VEXA: error in OnTest: an error that is no standard exception\n"},
  };
  sim::reset();
  for (const auto& c : cases) {
    sim::transcript().clear();
    const std::size_t before = unexpectedErrorCount();
    const std::size_t linesBefore = sim::transcript().pluginErrors();
    EXPECT_EQ(guardCallback("OnTest", 7,
                            [&] {
                              c.raise();
                              return 1;
                            }),
              7)
        << c.what;
    guardCallback("OnTest", c.raise);
    const bool counted = *c.console != '\0';
    EXPECT_EQ(unexpectedErrorCount() - before, counted ? 2u : 0u) << c.what;
    EXPECT_EQ(sim::transcript().consoleText(), counted ? std::string(c.console) + c.console : "") << c.what;
    // The simulator knows the line.
    EXPECT_EQ(sim::transcript().pluginErrors() - linesBefore, counted ? 2u : 0u) << c.what;
    EXPECT_EQ(testing_support::takeUnexpectedErrors(), counted ? 2u : 0u) << c.what;
  }
}

// The missing skill is known by its type; its text stays the store's.
TEST(CallbackBoundary, MissingSkillKeepsItsText) {
  const SkillNotFound error("pvekillreward");
  EXPECT_STREQ(error.what(), "Skill not found: pvekillreward");
  EXPECT_NE(dynamic_cast<const std::runtime_error*>(&error), nullptr);
}

// A handler that fails on a host call is stopped at the boundary, named on the
// console, and the check that ends every test fails.
TEST(CallbackBoundary, AThrowingHandlerFailsTheEndOfTestCheck) {
  sim::reset();
  sim::world().faults["GetActiveCharacterName"] = {1, 0};
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
  OnLocationExit(1234, 1);
  sim::world().faults.clear();
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
  EXPECT_EQ(sim::transcript().consoleText(),
            "VEXA: error in OnLocationExit: simulated fault in GetActiveCharacterName\n");
  EXPECT_NONFATAL_FAILURE(
      testing_support::unexpectedErrorCheck().OnTestEnd(
          *testing::UnitTest::GetInstance()->current_test_info()),
      "the plugin caught 1 unexpected error(s) at its callback boundary; the last: VEXA: error in "
      "OnLocationExit: simulated fault in GetActiveCharacterName");
}

// vexa-sim fails a script run in which the plugin caught an unexpected error,
// with exit code 3, also when every expectation held.
TEST(CallbackBoundary, AThrowingHandlerFailsTheScriptRun) {
  testing_support::FixtureTree tree;
  sim::pluginHost().clear();
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
  std::vector<std::string> reports;
  sim::RunnerSettings settings;
  settings.print = [](const std::string&) {};
  settings.report = [&](const std::string& text) { reports.push_back(text); };
  const auto run = [&](const std::string& script) {
    sim::ScriptRunner runner(settings);
    std::istringstream in(script);
    runner.runStream(in, "boundary.vsim");
    return runner.exitCode();
  };
  EXPECT_EQ(run("login 1 alice\ncreate 1 Alice\nselect 1 Alice\n"), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(run("fault GetActiveCharacterName 1\nlaunch 1\nexpect \"VEXA: error in\"\n"), 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("boundary.vsim: the plugin caught ", 0), 0u) << reports[0];
  EXPECT_NE(reports[0].find("VEXA: error in OnLocationExit: simulated fault in GetActiveCharacterName"),
            std::string::npos)
      << reports[0];
  EXPECT_GE(testing_support::takeUnexpectedErrors(), 1u);
  sim::world().faults.clear();
  sim::pluginHost().clear();
}

}  // namespace
