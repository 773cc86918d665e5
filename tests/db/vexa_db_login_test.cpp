// vexa-db --user: another login than the plugin's, its password typed on the
// terminal (which shows nothing of it) or read from an option file of the
// MariaDB clients; a login that the server refuses is named.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_output.h"
#include "db_test.h"

namespace {

// Runs vexa-db with `arguments` on a terminal of its own and types `typed`
// and a line end once it asks for a password; what the terminal showed and
// the exit code (-1 when it did not end within 20 seconds, then killed).
CommandOutput runOnTerminal(const std::vector<std::string>& arguments, const std::string& typed) {
  std::vector<char*> argv{const_cast<char*>(VEXA_DB_TOOL)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    ::execv(VEXA_DB_TOOL, argv.data());
    ::_exit(127);
  }
  CommandOutput result;
  if (child < 0) return result;
  bool asked = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd readable{terminal, POLLIN, 0};
    if (::poll(&readable, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // the program has closed the terminal
    result.output.append(buffer, static_cast<std::size_t>(got));
    if (!asked && result.output.find("password of ") != std::string::npos) {
      const std::string line = typed + "\n";
      asked = ::write(terminal, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
  }
  if (std::chrono::steady_clock::now() >= deadline) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(terminal);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class VexaDbLoginTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The plugin's login of this config is no login at all: --user must
    // replace both its user and its password.
    std::ofstream(config_) << "[SQL]\nSQLServerIP = " << database.host
                           << "\nSQLServerPort = " << database.port
                           << "\nSQLServerUser = the_plugin\nSQLServerPass = the plugin's password"
                           << "\nSQLServerDatabase = " << database.schema << "\n";
  }
  void TearDown() override {
    std::filesystem::remove(config_);
    std::filesystem::remove(optionFile_);
    DbTest::TearDown();
  }
  std::vector<std::string> checkAs(const std::string& user) const {
    return {"check", "--config", config_.string(), "--user", user};
  }

  const std::filesystem::path config_ =
      std::filesystem::temp_directory_path() / ("vexa_db_login_" + std::to_string(::getpid()) + ".cfg");
  const std::filesystem::path optionFile_ =
      std::filesystem::temp_directory_path() / ("vexa_db_login_" + std::to_string(::getpid()) + ".cnf");
};

TEST_F(VexaDbLoginTest, PasswordTypedOnTheTerminalIsNotShown) {
  struct Case {
    std::string typed;
    int code;
    std::string line;
  };
  const std::string server = database.host + ":" + database.port;
  const Case cases[] = {
      {database.password, 0, "consistent"},
      {database.password + "-wrong", 2, "the user " + database.user + " may not log in at " + server + ": "},
  };
  for (const Case& c : cases) {
    const CommandOutput run = runOnTerminal(checkAs(database.user), c.typed);
    EXPECT_EQ(run.code, c.code) << run.output;
    EXPECT_NE(run.output.find("password of " + database.user + "@" + server + ": "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(database.password), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the plugin's password"), std::string::npos) << run.output;
  }
}

TEST_F(VexaDbLoginTest, PasswordFileIsAnOptionFileOfTheClients) {
  std::ofstream(optionFile_) << "# vexa-db and mariadb-dump\n[client]\nuser = " << database.user
                             << "\npassword = \"" << database.password << "\"  # the admin's\n";
  std::vector<std::string> arguments = checkAs(database.user);
  arguments.insert(arguments.end(), {"--password-file", optionFile_.string()});
  std::string command = VEXA_DB_TOOL;
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  const CommandOutput run = runCommand(command + " </dev/null 2>&1");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("database " + database.user + "@"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("consistent"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(database.password), std::string::npos) << run.output;
}

}  // namespace
