// vexa-sim's command language: one command per line, blanks between tokens, a
// token with blanks in double quotes (with \" \\ \n \t \xNN inside them), and
// "#" outside quotes starting a comment. `expect TEXT`, `expect-not TEXT` and
// `expect-count N TEXT` check the output of the last command before them.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "program/database.h"

namespace sim {

// The tokens of a line; false with an error text for an unclosed quote or a
// bad escape.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error);

// What a run needs besides the world: the database for `sql`, where to print.
struct RunnerSettings {
  bool haveDatabase = false;
  DbSettings database;
  bool echoCommands = true;                        // print script lines ("> ...") and "# " headings
  std::function<void(const std::string&)> print;   // stdout of vexa-sim
  std::function<void(const std::string&)> report;  // error messages
};

class ScriptRunner {
 public:
  explicit ScriptRunner(RunnerSettings settings);

  // Runs one line; `where` names it in messages ("file.vsim:12"). False when
  // the run must stop: a command failed or an expectation did not hold.
  bool runLine(const std::string& line, const std::string& where);
  // Runs every line of a stream until one fails, then checks for plugin errors.
  bool runStream(std::istream& in, const std::string& name);
  // False, with a message and exit code 3 unless another failure came first,
  // when a plugin reported an error it caught since the last check (the
  // console line "VEXA: error in ..."). runStream checks at its end.
  bool checkPluginErrors(const std::string& where);
  // 0 while everything held, 1 after a failed expectation, 2 after an error,
  // 3 after an error that a plugin caught.
  int exitCode() const { return exitCode_; }
  // The printed lines of the last command's output.
  std::vector<std::string> lastOutput() const;
  // Called after every command with the output it made (stderr capture).
  std::function<void()> afterCommand;

 private:
  bool runCommand(const std::vector<std::string>& tokens, const std::string& where);
  bool check(bool wanted, const std::string& text, const std::string& where);
  bool checkCount(std::size_t wanted, const std::string& text, const std::string& where);

  RunnerSettings settings_;
  std::size_t outputFrom_ = 0;
  std::size_t outputTo_ = 0;
  int exitCode_ = 0;
  std::size_t pluginErrorsChecked_ = 0;  // plugin errors of the transcript already reported
  bool outputSinceHeading_ = false;      // a command ran (or the server printed) since the last heading
};

// One command of the language, for `help`.
struct CommandInfo {
  const char* name;
  const char* arguments;
  const char* effect;
};
const std::vector<CommandInfo>& commandList();

// Runs a command other than expect/expect-not; throws ActionError (or
// std::exception) with a readable text when it cannot be done.
void runCommand(const std::vector<std::string>& tokens, const RunnerSettings& settings);

}  // namespace sim
