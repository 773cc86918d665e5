// vexa-sim's command language: tokens, comments, expectations and the exit
// code that names the failing line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/plugin_host.h"
#include "output/transcript.h"
#include "program/script.h"
#include "sim_fixture_tree.h"

namespace {

// The lines stand here in C++ escapes, so the tokenizer sees one level less: in the launcher case
// it gets a backslash and an n, and must itself turn them into a newline. Quotes keep blanks and a
// # as text, `""` gives an empty token instead of none, and a line with only a comment is a
// success with no tokens.
TEST(ScriptTokens, BlanksQuotesEscapesAndComments) {
  static const struct {
    const char* line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"say 3 /mission T1", {"say", "3", "/mission", "T1"}},
      {"  tick\t500  ", {"tick", "500"}},
      {"say 3 \"/mission  T1\"", {"say", "3", "/mission  T1"}},
      {"launcher 3 w \"10,20,30\\n5;\"", {"launcher", "3", "w", "10,20,30\n5;"}},
      {"expect \"say \\\"hi\\\" \\\\ \\x41\"", {"expect", "say \"hi\" \\ A"}},
      {"login 1 alice # a comment", {"login", "1", "alice"}},
      {"say 1 \"# not a comment\"", {"say", "1", "# not a comment"}},
      {"# only a comment", {}},
      {"say 1 \"\"", {"say", "1", ""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tokens;
    std::string error;
    EXPECT_TRUE(sim::tokenize(c.line, tokens, error)) << c.line << ": " << error;
    EXPECT_EQ(tokens, c.tokens) << c.line;
  }
}

// An open quote, an unknown escape and a \x with one hex digit. The error text must not be empty,
// because the runner passes it on as its report.
TEST(ScriptTokens, MalformedLinesAreErrors) {
  for (const char* line : {"say 1 \"open", "say 1 \"bad \\q\"", "say 1 \"\\x4\""}) {
    std::vector<std::string> tokens;
    std::string error;
    EXPECT_FALSE(sim::tokenize(line, tokens, error)) << line;
    EXPECT_FALSE(error.empty());
  }
}

// run() plays a script through a new runner and collects what it prints and reports. It adds to
// both vectors without clearing them, so a test that runs several scripts clears what it checks.
class ScriptRunnerTest : public testing::Test {
 protected:
  // No plugin registered by another test may add to or change the output that the expectations
  // search.
  void SetUp() override { sim::pluginHost().clear(); }

  // Returns 0 when the script passes, 1 when an expectation fails and 2 when a command fails. The
  // stream's name and the line number form the place before a report, as in "test.vsim:3: ".
  int run(const std::string& script) {
    sim::RunnerSettings settings;
    settings.print = [this](const std::string& text) { printed.push_back(text); };
    settings.report = [this](const std::string& text) { reports.push_back(text); };
    sim::ScriptRunner runner(settings);
    std::istringstream in(script);
    runner.runStream(in, "test.vsim");
    return runner.exitCode();
  }

  testing_support::FixtureTree tree;
  std::vector<std::string> printed;
  std::vector<std::string> reports;
};

// An expectation does not count as a command: the three after login all search login's output.
// After create, "logs in" is still in the transcript but outside the searched part, so the
// expect-not passes.
TEST_F(ScriptRunnerTest, ExpectationsLookAtTheLastCommandOnly) {
  EXPECT_EQ(run("# Logging in\n"
                "login 1 alice\n"
                "expect \"[server] 1 logs in as alice\"\n"
                "expect \"(new account)\"\n"
                "expect-not \"logs out\"\n"
                "create 1 Alice\n"
                "expect-not \"logs in\"\n"
                "expect \"[charfile 1]\"\n"),
            0);
  EXPECT_TRUE(reports.empty());
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(printed[0], "== Logging in ==");
  EXPECT_EQ(printed[1], "> login 1 alice");
}

// The transcript already has a line here, so the first heading follows an empty line, and the
// second heading joins it without another. The expect line is not echoed, which is why it has no
// entry in `wanted`.
TEST_F(ScriptRunnerTest, HeadingsAfterOutputStartAParagraph) {
  sim::transcript().add("console", "Starting >VEXA< Server");
  EXPECT_EQ(run("# Started\n"
                "# Two lines of one heading\n"
                "login 1 alice\n"
                "expect \"[server] 1 logs in\"\n"
                "# Next\n"
                "login 2 bob\n"),
            0);
  const std::vector<std::string> wanted = {
      "",           "== Started ==", "== Two lines of one heading ==", "> login 1 alice", "",
      "== Next ==", "> login 2 bob"};
  EXPECT_EQ(printed, wanted);
}

TEST_F(ScriptRunnerTest, TypedLinesReportWithoutAPlace) {
  sim::RunnerSettings settings;
  settings.report = [this](const std::string& text) { reports.push_back(text); };
  sim::ScriptRunner runner(settings);
  // An empty place leaves the "file:line: " prefix off the report.
  EXPECT_FALSE(runner.runLine("logn 1 alice", ""));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "logn: unknown command; did you mean login, logout?");
}

TEST_F(ScriptRunnerTest, HelpListsEveryCommandWithItsArguments) {
  EXPECT_EQ(run("help\nhelp kill\n"), 0);
  // rfind(start, 0) == 0 is a prefix test, and an empty `part` fits any line.
  auto printedLineWith = [this](const std::string& start, const std::string& part) {
    for (const std::string& line : printed)
      if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
  };
  // The expected lines come from the command list itself, so a new command is checked here without
  // a change to the test.
  for (const sim::CommandInfo& c : sim::commandList()) {
    EXPECT_TRUE(printedLineWith(std::string("  ") + c.name + (c.arguments[0] ? " " : "") + c.arguments, ""))
        << c.name;
    // The effect may follow its usage or stand on the next line, so any line that starts with two
    // blanks will do.
    EXPECT_TRUE(printedLineWith("  ", c.effect)) << c.name;
  }
  // A usage too wide for the column puts the effect on a line of its own.
  ASSERT_GE(printed.size(), 2u);
  // `help kill` runs last, so its two lines end the output. The usage is 49 characters long and
  // passes column 43, where effects start.
  EXPECT_EQ(printed[printed.size() - 2], "  kill CLIENT|npc:ID [by CLIENT|npc:ID] [cause N]");
  EXPECT_EQ(printed.back().find_first_not_of(' '), 43u);
  EXPECT_NE(printed.back().find("destroys a ship"), std::string::npos);
}

// With no command yet, the searched part begins at the start of the transcript; login then moves
// it past the console line.
TEST_F(ScriptRunnerTest, BeforeTheFirstCommandTheServersStartIsTheOutput) {
  sim::transcript().add("console", "Starting >VEXA< Server");
  EXPECT_EQ(run("expect \"[console] Starting >VEXA< Server\"\n"
                "login 1 alice\n"
                "expect-not \"Starting\"\n"),
            0);
}

TEST_F(ScriptRunnerTest, ExpectCountCountsLines) {
  EXPECT_EQ(run("login 1 alice\n"
                "login 2 bob\n"
                "expect-count 2 \"[server] 2\"\n"
                "expect-count 0 \"[server] 1\"\n"
                "expect-count 3 \"[server] 2\"\n"),
            1);
  ASSERT_EQ(reports.size(), 1u);
  // Only the start is compared, since the report may go on after the count.
  EXPECT_EQ(reports[0].rfind("test.vsim:5: expected 3 lines with \"[server] 2\", found 2", 0), 0u)
      << reports[0];
}

TEST_F(ScriptRunnerTest, FailedExpectationExitsOneAndNamesTheLine) {
  EXPECT_EQ(run("login 1 alice\n"
                "expect \"logs in\"\n"
                "expect-not \"alice\"\n"
                "login 2 bob\n"),
            1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("test.vsim:3: expected the output not to contain \"alice\"", 0), 0u)
      << reports[0];
  // The run stops at the failure.
  for (const std::string& line : printed) EXPECT_NE(line, "> login 2 bob");
}

// Exit code 2 keeps a script that cannot run apart from a failed expectation. An `expect` without
// its text belongs here too: nothing was compared.
TEST_F(ScriptRunnerTest, FailingCommandsExitTwoAndNameTheLine) {
  static const struct {
    const char* script;
    const char* report;
  } cases[] = {
      {"login 1 a\nlogn 2 b\n", "test.vsim:2: logn: unknown command; did you mean login, logout?"},
      {"select 1 Nobody\n", "test.vsim:1: select: client 1 is not connected"},
      {"tick 1 2\n", "test.vsim:1: tick: usage: tick [MS]"},
      {"say 1 \"open\n", "test.vsim:1: a quote is not closed"},
      {"expect\n", "test.vsim:1: expect takes one TEXT (quote it when it has blanks)"},
      {"stauts\n", "test.vsim:1: stauts: unknown command; did you mean status?"},
      {"lgin 1 a\n", "test.vsim:1: lgin: unknown command; did you mean login?"},
      {"quack\n", "test.vsim:1: quack: unknown command; type help for the list"},
      {"help logn\n", "test.vsim:1: help: there is no command logn; did you mean login, logout?"},
  };
  for (const auto& c : cases) {
    reports.clear();
    // Each case needs a fresh world. The first one logs in client 1, and `select 1 Nobody` would
    // otherwise find that client connected.
    sim::reset();
    sim::loadGameWorld();
    EXPECT_EQ(run(c.script), 2) << c.script;
    ASSERT_EQ(reports.size(), 1u) << c.script;
    EXPECT_EQ(reports[0], c.report);
  }
}

}  // namespace
