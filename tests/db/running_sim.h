// vexa-sim as a server process of its own, for the tests that run the real
// program on a prepared tree: started at its prompt on the tree, its
// commands written to its standard input while it runs and everything it
// prints kept in a file; ended by a crash (SIGKILL) or as an operator ends it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

class RunningSim {
 public:
  // Starts vexa-sim on `root`; what it prints goes to `output`.
  RunningSim(const std::filesystem::path& root, const std::filesystem::path& output);
  RunningSim(const RunningSim&) = delete;
  RunningSim& operator=(const RunningSim&) = delete;
  // Crashes the process unless it has ended.
  ~RunningSim();

  // Writes command lines to its input and returns at once.
  void send(const std::string& lines) const;
  // Runs command lines and waits until they are done (vexa-sim writes out
  // the plugin's queue after each): what they printed, the lines of the
  // prompt's echo ("> COMMAND") included. A test failure after 60 seconds.
  std::string play(const std::string& lines) const;
  // Waits until the output holds `text`; false after 60 seconds.
  bool waitFor(const std::string& text) const;
  // Everything it printed so far.
  std::string output() const;

  // Ends the process as a crash does: nothing of it runs any more.
  void crash();
  // Ends its input, as an operator ends a session, and waits for it to
  // end (crashed after 60 seconds): its exit code, -1 after a crash.
  int quit();

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
  int input_ = -1;
};
