// Runs a shell command for a test and keeps what it printed: the database
// tests run the project's programs (vexa-sim, vexa-db) this way.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// What a command printed on its standard output (and what it redirects
// there), and its exit code; -1 when it could not be started.
struct CommandOutput {
  int code = -1;
  std::string output;
};

inline CommandOutput runCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  const int status = ::pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
