/*
 * Draws two action numbers from the seed and installs a callback in the run's options that acts
 * when it is given them. At the first it runs a shell command that halts the database; at the
 * second it writes the book, prints how much is still queued and kills the process. A failed halt
 * or book ends the process through one exit that prints the reason.
 */
#include "crash_run.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "crash_book.h"
#include "db/write_behind.h"

namespace {

// The halt is waited for: everything after it is played while the server is
// away (the resume after the crash finds it halted).
struct Crash {
  CrashPlan plan;
  std::string haltCommand;
  std::filesystem::path book;
  unsigned seed = 0;

  // Acts on equality, so a second call with haltBefore would run the halt command again.
  void at(const LoadRun& run, std::size_t action) {
    if (action == plan.haltBefore) {
      if (const int status = std::system(haltCommand.c_str()); status != 0)
        stop("the database could not be halted (" + haltCommand + ": status " + std::to_string(status) + ")");
    }
    if (action != plan.crashBefore) return;
    if (!writeCrashBook(crashBookOf(run, seed, plan.haltBefore, plan.crashBefore), book))
      stop("the crash book " + book.string() + " cannot be written");
    // What the plugin holds is told, not booked.
    const auto journal = writeJournalState();
    std::printf(
        "load: crash before action %zu, the database halted before action %zu; %zu operations queued, "
        "%llu records in the write journal\n",
        plan.crashBefore, plan.haltBefore, queuedStoreOperations(),
        static_cast<unsigned long long>(journal ? journal->records : 0));
    // SIGKILL flushes no stdio buffers; without this the line is lost when stdout is a pipe or
    // file.
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
  }

  [[noreturn]] static void stop(const std::string& why) {
    std::printf("load: %s\n", why.c_str());
    std::fflush(stdout);
    std::_Exit(2);
  }
};

}  // namespace

std::optional<CrashPlan> planCrash(unsigned seed, std::size_t actions) {
  if (actions < 4) return std::nullopt;
  std::seed_seq seeds{seed, 0x43524153u};
  std::mt19937 random(seeds);
  const std::size_t tenth = std::max<std::size_t>(1, actions / 10);
  // The distribution needs low <= high, hence the max.
  auto between = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, std::max(low, high))(random);
  };
  CrashPlan plan;
  plan.haltBefore = between(tenth, actions / 2);
  // With 100 actions tenth is 10: the halt falls in 10 to 50, and after a halt at 30 the crash
  // falls in 40 to 99.
  plan.crashBefore = std::min(actions - 1, between(plan.haltBefore + tenth, actions - 1));
  return plan;
}

void armCrash(LoadOptions& options, const CrashPlan& plan, const std::filesystem::path& dbFolder,
              const std::filesystem::path& book) {
  auto crash = std::make_shared<Crash>();
  crash->plan = plan;
  crash->haltCommand = "'" VEXA_SOURCE_DIR "/scripts/db.sh' halt '" + dbFolder.string() + "' >/dev/null";
  crash->book = book;
  crash->seed = options.seed;
  // The callback shares ownership of the Crash, which so outlives this function.
  options.beforeAction = [crash](const LoadRun& run, std::size_t action) { crash->at(run, action); };
}
