// The journal's appends in the system's temporary folder: one record of 100
// bytes (one write of its frame), a batch of 64 such records in one write,
// and one record followed by a sync, which waits for the disk. The file is
// emptied by a rewrite, outside the timing, every 65,536 records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "os/temporary_folder.h"
#include "util/journal.h"

namespace {

constexpr uint64_t kRecordsBeforeTrim = 65536;

// A fresh journal in a folder of its own, removed at the end.
class ScratchJournal {
 public:
  ScratchJournal() : folder_(sim::makeTemporaryFolder("vexa-bench-")) {
    JournalOpening opening = Journal::open((folder_ / "writes.journal").string());
    if (!opening.journal) throw std::runtime_error(opening.error);
    journal_.emplace(std::move(*opening.journal));
  }
  ~ScratchJournal() {
    journal_.reset();
    sim::removeFolderTree(folder_);
  }
  Journal& journal() { return *journal_; }

  // Empties the journal when it has grown, outside the timing.
  void trim(benchmark::State& state) {
    if (journal_->recordCount() < kRecordsBeforeTrim) return;
    state.PauseTiming();
    if (!journal_->rewrite({})) state.SkipWithError("rewrite failed");
    state.ResumeTiming();
  }

 private:
  std::filesystem::path folder_;
  std::optional<Journal> journal_;
};

void BM_JournalAppend100(benchmark::State& state) {
  ScratchJournal scratch;
  const std::string record(100, 'r');
  for (auto _ : state) {
    if (!scratch.journal().append(record)) state.SkipWithError("append failed");
    scratch.trim(state);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JournalAppend100);

void BM_JournalAppendBatchOf64(benchmark::State& state) {
  ScratchJournal scratch;
  const std::vector<std::string> records(64, std::string(100, 'r'));
  for (auto _ : state) {
    if (!scratch.journal().append(records)) state.SkipWithError("append failed");
    scratch.trim(state);
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_JournalAppendBatchOf64);

void BM_JournalAppend100AndSync(benchmark::State& state) {
  ScratchJournal scratch;
  const std::string record(100, 'r');
  for (auto _ : state) {
    if (!scratch.journal().append(record) || !scratch.journal().sync()) state.SkipWithError("append failed");
    scratch.trim(state);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JournalAppend100AndSync)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
