/*
 * Reads script or typed lines, runs their commands and checks what they printed. runStream numbers
 * the lines and hands each to runLine, which prints a heading, tests an expectation or passes the
 * tokens to runCommand. runCommand records where the transcript stood before and after the
 * command, and check and checkCount search only that range, so several expectations in a row test
 * the same command. A false return stops the stream, and exitCode_ keeps the kind of failure.
 */
#include "program/script.h"

#include <cstdlib>
#include <sstream>

#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"

namespace sim {

// Quotes and "#" have their meaning only where a token starts: a#b is one token, and ab"c d" gives
// ab"c and d". A closing quote ends its token at once, so "a"b gives a and b. On failure `tokens`
// still holds what was read before the error.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string token;
    if (c != '"') {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
        token += line[i++];
      tokens.push_back(token);
      continue;
    }
    ++i;
    bool closed = false;
    while (i < line.size()) {
      const char q = line[i++];
      if (q == '"') {
        closed = true;
        break;
      }
      if (q != '\\') {
        token += q;
        continue;
      }
      // A backslash at the very end of the line leaves `closed` false, so it is reported as an
      // unclosed quote.
      if (i >= line.size()) break;
      const char e = line[i++];
      switch (e) {
        case 'n':
          token += '\n';
          break;
        case 't':
          token += '\t';
          break;
        case 'r':
          token += '\r';
          break;
        case '\\':
          token += '\\';
          break;
        case '"':
          token += '"';
          break;
        case 'x': {
          auto hex = [](char h) {
            return h >= '0' && h <= '9'   ? h - '0'
                   : h >= 'a' && h <= 'f' ? h - 'a' + 10
                   : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                          : -1;
          };
          // `i` stands on the first digit, and the length test comes first so that both digits can
          // be read. \x41 gives 4 * 16 + 1 = 65, the letter A; in "\x4" the closing quote is taken
          // for the second digit and refused.
          if (i + 2 > line.size() || hex(line[i]) < 0 || hex(line[i + 1]) < 0) {
            error = "\\x needs two hexadecimal digits";
            return false;
          }
          token += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
          i += 2;
          break;
        }
        default:
          error = std::string("unknown escape \\") + e;
          return false;
      }
    }
    if (!closed) {
      error = "a quote is not closed";
      return false;
    }
    tokens.push_back(token);
  }
  return true;
}

// "file.vsim:12: " in front of a message; nothing for a typed line (empty `where`).
namespace {
std::string placeOf(const std::string& where) {
  return where.empty() ? std::string() : where + ": ";
}
}  // namespace

// Before the first command, the output so far (the server's start) counts as
// the last command's.
// A heading that follows output starts a new paragraph: an empty line first.
ScriptRunner::ScriptRunner(RunnerSettings settings)
    : settings_(std::move(settings)), outputTo_(transcript().size()), outputSinceHeading_(outputTo_ > 0) {}

// The range is half open: the event at outputTo_ belongs to the next command. The test against the
// size keeps the index valid if the transcript has become shorter.
std::vector<std::string> ScriptRunner::lastOutput() const {
  std::vector<std::string> lines;
  const auto& events = transcript().events();
  for (std::size_t i = outputFrom_; i < outputTo_ && i < events.size(); ++i)
    lines.push_back(events[i].line());
  return lines;
}

// The lines are joined with line breaks, so a TEXT with \n in it can match across two neighbouring
// lines.
bool ScriptRunner::check(bool wanted, const std::string& text, const std::string& where) {
  std::string output;
  for (const std::string& line : lastOutput()) output += line + "\n";
  const bool found = output.find(text) != std::string::npos;
  if (found == wanted) return true;
  std::string message = placeOf(where) + "expected the output " +
                        (wanted ? "to contain " : "not to contain ") + "\"" + text +
                        "\"; the last command's output was:";
  if (output.empty())
    message += " (nothing)";
  else
    message += "\n" + output.substr(0, output.size() - 1);
  if (settings_.report) settings_.report(message);
  exitCode_ = 1;
  return false;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
bool ScriptRunner::checkCount(std::size_t wanted, const std::string& text, const std::string& where) {
  std::size_t found = 0;
  std::string output;
  for (const std::string& line : lastOutput()) {
    if (line.find(text) != std::string::npos) ++found;
    output += "\n" + line;
  }
  if (found == wanted) return true;
  if (settings_.report)
    settings_.report(placeOf(where) + "expected " + std::to_string(wanted) + " lines with \"" + text +
                     "\", found " + std::to_string(found) +
                     "; the last command's output was:" + (output.empty() ? " (nothing)" : output));
  exitCode_ = 1;
  return false;
}

bool ScriptRunner::runLine(const std::string& line, const std::string& where) {
  std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return true;
  // Only "#" with a blank after it, as the first text of the line, is a heading; "#note" goes on
  // to tokenize, yields no tokens and does nothing.
  if (line.compare(first, 2, "# ") == 0) {
    if (settings_.echoCommands && settings_.print) {
      std::string heading = line.substr(first + 2);
      while (!heading.empty() && (heading.back() == '\r' || heading.back() == ' ')) heading.pop_back();
      if (outputSinceHeading_) settings_.print("");
      settings_.print("== " + heading + " ==");
      outputSinceHeading_ = false;
    }
    return true;
  }
  std::vector<std::string> tokens;
  std::string error;
  if (!tokenize(line, tokens, error)) {
    if (settings_.report) settings_.report(placeOf(where) + error);
    exitCode_ = 2;
    return false;
  }
  if (tokens.empty()) return true;
  if (tokens[0] == "expect-count") {
    char* end = nullptr;
    // `end` is set only when there are three tokens, so the test below must look at the token
    // count before it reads *end. For "2x" `end` stops at the x and the count is refused.
    const long wanted = tokens.size() == 3 ? std::strtol(tokens[1].c_str(), &end, 10) : -1;
    if (tokens.size() != 3 || *end != '\0' || wanted < 0) {
      if (settings_.report) settings_.report(placeOf(where) + "expect-count takes a COUNT and one TEXT");
      exitCode_ = 2;
      return false;
    }
    return checkCount(static_cast<std::size_t>(wanted), tokens[2], where);
  }
  if (tokens[0] == "expect" || tokens[0] == "expect-not") {
    if (tokens.size() != 2) {
      if (settings_.report)
        settings_.report(placeOf(where) + tokens[0] + " takes one TEXT (quote it when it has blanks)");
      exitCode_ = 2;
      return false;
    }
    return check(tokens[0] == "expect", tokens[1], where);
  }
  // Expectations have returned by now, so they are not echoed and leave the recorded output range
  // as it was.
  if (settings_.echoCommands && settings_.print) {
    std::string echo = line.substr(first);
    while (!echo.empty() && (echo.back() == '\r' || echo.back() == '\n')) echo.pop_back();
    settings_.print("> " + echo);
  }
  return runCommand(tokens, where);
}

bool ScriptRunner::runCommand(const std::vector<std::string>& tokens, const std::string& where) {
  // Taken before the command runs, so that its first event is inside the range.
  outputFrom_ = transcript().size();
  outputSinceHeading_ = true;
  bool ok = true;
  try {
    sim::runCommand(tokens, settings_);
    // What the plugin queued for its database is written before the next
    // command, so that every mode gives the same transcript.
    pluginHost().settleStores(false);
  } catch (const std::exception& failure) {
    if (settings_.report) settings_.report(placeOf(where) + tokens[0] + ": " + failure.what());
    exitCode_ = 2;
    ok = false;
  }
  // Done after a failed command too. outputTo_ is read last, so whatever the flushes and
  // afterCommand add to the transcript still counts as this command's output.
  transcript().flushConsole();
  if (afterCommand) afterCommand();
  transcript().flushConsole();
  outputTo_ = transcript().size();
  return ok;
}

// The plugin errors are checked even when a line failed, so that they are reported as well; the
// result is then false whatever that check finds.
bool ScriptRunner::runStream(std::istream& in, const std::string& name) {
  std::string line;
  for (int number = 1; std::getline(in, line); ++number)
    if (!runLine(line, name + ":" + std::to_string(number))) {
      checkPluginErrors(name);
      return false;
    }
  return checkPluginErrors(name);
}

// Compares the transcript's running total with the total at the last check: 5 now and 3 then means
// two new errors, and only the text of the last is shown. A total that has dropped becomes the new
// base, which keeps the unsigned subtraction from wrapping.
bool ScriptRunner::checkPluginErrors(const std::string& where) {
  const Transcript& t = transcript();
  if (t.pluginErrors() <= pluginErrorsChecked_) {
    pluginErrorsChecked_ = t.pluginErrors();
    return true;
  }
  const std::size_t found = t.pluginErrors() - pluginErrorsChecked_;
  pluginErrorsChecked_ = t.pluginErrors();
  if (settings_.report)
    settings_.report(placeOf(where) + "the plugin caught " + std::to_string(found) +
                     (found == 1 ? " unexpected error" : " unexpected errors") +
                     " at its callback boundary; the last: " + t.lastPluginError());
  // An earlier 1 or 2 stays, since it tells what failed first.
  if (exitCode_ == 0) exitCode_ = 3;
  return false;
}

}  // namespace sim
