// The time limits of every database connection: a host that takes the
// connection and never answers, and a server that answers a statement too
// late, end the operation with an error that names the limit, and the
// start-up goes on past them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "command_output.h"
#include "db/connection.h"
#include "db/settings.h"
#include "db/store_operation.h"
#include "db_test.h"
#include "program/private_root.h"
#include "silent_listener.h"

namespace {

using std::chrono::seconds;

// Ten times the limits of these cases: only a client that never gives up by
// itself waits that long.
constexpr seconds kHangUpAfter{10};

// The end of a console report of an error that the limit SETTING = 1 s ended.
std::string namedLimit(const std::string& setting) {
  return " (no answer within " + setting + " = 1 s)\n";
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct ModeCase {
  const char* what;
  bool keepConnection;
};
const ModeCase kModes[] = {{"one connection per operation", false}, {"kept connection", true}};

using TimeLimitsTest = DbTest;

TEST_F(TimeLimitsTest, AHostThatNeverAnswersEndsTheOperationAtTheConnectLimit) {
  static const struct {
    const char* what;
    SilentListener::Silence silence;
    const char* report;  // how the console line begins
  } hosts[] = {
      {"no answer on the connection", SilentListener::Silence::afterAccepting,
       "SQLException: Lost connection to server at 'handshake"},
      {"no TCP connection", SilentListener::Silence::beforeAccepting,
       "SQLException: Can't connect to server on '127.0.0.1'"},
  };
  for (const auto& host : hosts) {
    for (const ModeCase& mode : kModes) {
      SCOPED_TRACE(std::string(host.what) + ", " + mode.what);
      SilentListener listener(host.silence, kHangUpAfter);
      SQLKeepConnection = mode.keepConnection;
      SQLServerPort = listener.port();
      SQLConnectTimeout = seconds(1);
      clearOutput();
      EXPECT_FALSE(testDbConnection());
      EXPECT_FALSE(listener.hungUp()) << "the connection waited for the listener to hang up";
      EXPECT_EQ(console().rfind(host.report, 0), 0u) << console();
      EXPECT_TRUE(endsWith(console(), namedLimit("SQLConnectTimeout"))) << console();
      EXPECT_EQ(occurrences(console(), "SQLException: "), 1) << console();
    }
  }
}

TEST_F(TimeLimitsTest, AStatementWithoutAnAnswerEndsAtTheReadLimit) {
  for (const ModeCase& mode : kModes) {
    SCOPED_TRACE(mode.what);
    SQLKeepConnection = mode.keepConnection;
    SQLReadTimeout = seconds(1);
    clearOutput();
    const bool answered = runStoreOperation(false, [](StoreSession& db) {
      return db.query("SELECT SLEEP(5)", {}, [](sql::ResultSet& rows) { return rows.next(); });
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(console(),
              "SQLException: Lost connection to server during query" + namedLimit("SQLReadTimeout"));
    // The next operation gets a connection that answers.
    clearOutput();
    EXPECT_TRUE(testDbConnection());
    EXPECT_EQ(console(), "done\n");
  }
}

// vexa-sim's whole start-up on a tree whose database host never answers: the
// connection test fails at the limit and the server starts.
TEST_F(TimeLimitsTest, StartUpGoesOnPastAHostThatNeverAnswers) {
  SilentListener listener(SilentListener::Silence::afterAccepting, kHangUpAfter);
  const sim::PrivateRoot root(VEXA_ROOT);
  sim::DbSettings silent = database;
  silent.port = listener.port();
  root.writePluginSettings(silent, std::nullopt);
  // [SQL] is the file's last section.
  std::ofstream(root.path() / "EXE/flhook_plugins/VEXA/config.cfg", std::ios::app)
      << "SQLConnectTimeout = 1\n";

  const std::string command = std::string(VEXA_SIM) + " --root " + root.path().string() + " </dev/null 2>&1";
  const CommandOutput run = runCommand(command);
  const std::string& output = run.output;

  EXPECT_EQ(run.code, 0) << output;
  EXPECT_FALSE(listener.hungUp()) << output;
  EXPECT_NE(output.find("[console] SQL CONFIG LOADED! - Testing Connection - SQLException: Lost connection"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find(namedLimit("SQLConnectTimeout")), std::string::npos) << output;
  EXPECT_NE(output.find("[console] VEXA: database error at start-up, tried " + silent.user +
                        "@127.0.0.1:" + silent.port + "/" + silent.schema + "\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("[server] server started\n"), std::string::npos) << output;
  EXPECT_EQ(output.find(silent.password), std::string::npos) << output;
}

}  // namespace
