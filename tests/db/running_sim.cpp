/*
 * Starts a child process with a pipe as its standard input and a file as its output, then follows
 * it by reading that file again from the start. play() and waitFor() poll the file and quit()
 * polls for the child's end, up to 600 times with 100 ms between. pid_ and input_ go back to -1
 * once the child is reaped or quit() has closed the pipe, and the destructor goes by these values.
 */
#include "running_sim.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// A command that changes nothing: once its echo is printed, every command
// before it is done and what it printed is in the output.
constexpr const char* kDoneMarker = "help help";

constexpr int kWaits = 600;  // of 100 ms
constexpr std::chrono::milliseconds kWait{100};

}  // namespace

RunningSim::RunningSim(const std::filesystem::path& root, const std::filesystem::path& output)
    : output_(output) {
  // Not inherited by other processes started meanwhile, which would keep the
  // input open after quit().
  int commands[2];
  if (::pipe2(commands, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_ = ::fork();
  // dup2 leaves close-on-exec off on descriptors 0, 1 and 2, so these survive execl while the
  // pipe's own ends close; _exit(127) ends a child whose execl failed.
  if (pid_ == 0) {
    ::dup2(commands[0], STDIN_FILENO);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::close(commands[1]);
    ::execl(VEXA_SIM, VEXA_SIM, "--root", root.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(commands[0]);
  input_ = commands[1];
}

RunningSim::~RunningSim() {
  if (pid_ > 0) crash();
  if (input_ >= 0) ::close(input_);
}

void RunningSim::send(const std::string& lines) const {
  ASSERT_EQ(::write(input_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
}

std::string RunningSim::play(const std::string& lines) const {
  // Taken before sending, so that the search below skips the echo of an earlier play().
  const std::size_t from = output().size();
  send(lines + kDoneMarker + "\n");
  const std::string echo = std::string("> ") + kDoneMarker + "\n";
  std::string all;
  for (int i = 0; i < kWaits; ++i) {
    all = output();
    const std::size_t done = all.find(echo, from);
    if (done != std::string::npos) return all.substr(from, done - from);
    std::this_thread::sleep_for(kWait);
  }
  ADD_FAILURE() << "vexa-sim did not finish:\n" << lines << "\nit printed:\n" << all.substr(from);
  return all.substr(from);
}

bool RunningSim::waitFor(const std::string& text) const {
  for (int i = 0; i < kWaits; ++i) {
    if (output().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(kWait);
  }
  return false;
}

std::string RunningSim::output() const {
  std::ifstream in(output_);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void RunningSim::crash() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Once the child is reaped its id may be given to another process; -1 keeps the destructor from
  // killing that one.
  pid_ = -1;
}

int RunningSim::quit() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
  for (int i = 0; i < kWaits; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(kWait);
  }
  crash();
  return -1;
}
