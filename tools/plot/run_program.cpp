#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

extern char** environ;

namespace plot {

namespace {

// Removes a file when it goes out of scope.
struct TemporaryFile {
  std::filesystem::path path;
  ~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

std::filesystem::path temporaryName(const char* what) {
  static std::atomic<unsigned> next{0};
  return std::filesystem::temp_directory_path() /
         ("vexa-" + std::to_string(getpid()) + "-" + std::to_string(next++) + "." + what);
}

// The actions of posix_spawn on the child's standard streams, undone when
// they go out of scope.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

int runProgram(const std::vector<std::string>& argv, const std::filesystem::path& input,
               const std::filesystem::path& output) {
  if (argv.empty()) return -1;
  FileActions files;
  posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, arguments[0], &files.actions, nullptr, arguments.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (!WIFEXITED(status)) return -1;
  // 127: the shell's code of a program not found, which some C libraries
  // give when the program cannot be executed after the spawn.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

std::string outputOf(const std::vector<std::string>& argv, const std::string& input, bool& ran) {
  const TemporaryFile in{temporaryName("in")}, out{temporaryName("out")};
  std::ofstream(in.path, std::ios::binary) << input;
  ran = runProgram(argv, in.path, out.path) == 0;
  if (!ran) return {};
  std::ifstream file(out.path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace plot
