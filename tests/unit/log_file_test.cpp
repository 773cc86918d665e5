// The plugin's logs: each entry one line with its UTC time and level, the
// file rotated by size into numbered files or never rotated and let go
// between writes, and a writer thread that writes every line in order and
// tells of the lines it could not write, in the file or to its owner.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "scratch_dir.h"
#include "util/log_file.h"
#include "util/log_line.h"
#include "util/log_writer.h"

using testing_support::readFile;
using testing_support::ScratchDir;

namespace {

TEST(LogLine, TimesAreUtcCalendarTimes) {
  const struct {
    int64_t when;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},   // the leap day of a century divisible by 400
      {1709251199, "2024-02-29T23:59:59Z"},  // the last second of a leap day
      {1741158249, "2025-03-05T07:04:09Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {4102444800, "2100-01-01T00:00:00Z"},  // after the 32-bit end, and 2100 is no leap year
  };
  for (const auto& c : cases) {
    // A 32-bit time cannot hold the times after 2038.
    if (static_cast<std::time_t>(c.when) != c.when) continue;
    EXPECT_EQ(utcTimeText(static_cast<std::time_t>(c.when)), c.text) << c.when;
  }
}

TEST(LogLine, AnEntryIsOneLineWithItsLevelLinedUp) {
  EXPECT_EQ(logLine(0, LogLevel::info, L"Starting"), "1970-01-01T00:00:00Z info    Starting\n");
  EXPECT_EQ(logLine(0, LogLevel::warning, L"x"), "1970-01-01T00:00:00Z warning x\n");
  EXPECT_EQ(logLine(0, LogLevel::error, L"x"), "1970-01-01T00:00:00Z error   x\n");
  EXPECT_EQ(logLine(0, LogLevel::debug, L"x"), "1970-01-01T00:00:00Z debug   x\n");
  // A name cannot start a line of its own or hide a character; text is UTF-8.
  EXPECT_EQ(logLine(0, LogLevel::info, L"Wegpunkt f\u00fcr Ev\nil\x01"),
            "1970-01-01T00:00:00Z info    Wegpunkt f\xc3\xbcr Ev\\nil\\x01\n");
}

// A log file of its own in a folder of its own.
class LogFileTest : public testing::Test {
 protected:
  std::string path(const std::string& suffix = "") const {
    return (dir_.path() / "vexa.log").string() + suffix;
  }
  bool exists(const std::string& suffix) const { return std::filesystem::exists(path(suffix)); }

  ScratchDir dir_;
};

TEST_F(LogFileTest, AFullFileIsRotatedAndTheOldestDropped) {
  LogFile log(path(), 10, 3);
  for (const char* line : {"one\n", "two\n", "three\n", "four\n", "five\n", "six\n"})
    ASSERT_TRUE(log.write(line));
  log.close();
  // A write that fills the file to its limit still goes in; the next that
  // would pass it starts a new file.
  EXPECT_EQ(readFile(path()), "six\n");
  EXPECT_EQ(readFile(path(".1")), "four\nfive\n");
  EXPECT_EQ(readFile(path(".2")), "three\n");
  EXPECT_FALSE(exists(".3"));  // one and two: beyond the three files kept
}

TEST_F(LogFileTest, AReopenedFileCountsWhatItHeldAlready) {
  { LogFile(path(), 10, 2).write("12345678\n"); }
  LogFile log(path(), 10, 2);
  ASSERT_TRUE(log.write("ab\n"));
  log.close();
  EXPECT_EQ(readFile(path()), "ab\n");
  EXPECT_EQ(readFile(path(".1")), "12345678\n");
}

TEST_F(LogFileTest, OneFileIsEmptiedAndALongWriteGoesWhole) {
  LogFile log(path(), 4, 1);
  ASSERT_TRUE(log.write("a\n"));
  ASSERT_TRUE(log.write("longer than four\n"));
  log.close();
  EXPECT_EQ(readFile(path()), "longer than four\n");
  EXPECT_FALSE(exists(".1"));
}

TEST_F(LogFileTest, TheWriterKeepsEachThreadsOrderAndLosesNothingAtTheStop) {
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  {
    LogWriter writer(std::make_unique<LogFile>(path(), 1 << 20, 2));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&writer, t] {
        for (int i = 0; i < kLines; ++i) writer.add(std::to_string(t) + " " + std::to_string(i) + "\n");
      });
    for (std::thread& thread : threads) thread.join();
  }
  std::vector<int> next(kThreads, 0);
  const std::string text = readFile(path());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    const int thread = std::stoi(line);
    EXPECT_EQ(std::stoi(line.substr(line.find(' ') + 1)), next[thread]) << line;
    ++next[thread];
    at = end + 1;
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
}

TEST_F(LogFileTest, TheWritersNewLimitsHoldFromItsNextBatch) {
  LogWriter writer(std::make_unique<LogFile>(path(), 1 << 20, 5));
  writer.add("first\n");
  writer.flush();
  writer.setLimits(8, 2);
  writer.add("second\n");
  writer.stop();
  EXPECT_EQ(readFile(path()), "second\n");
  EXPECT_EQ(readFile(path(".1")), "first\n");
}

TEST_F(LogFileTest, LinesThatCouldNotBeWrittenAreCountedOnceTheFileTakesLinesAgain) {
  const std::filesystem::path folder = dir_.path() / "later";
  const std::string file = (folder / "vexa.log").string();
  LogWriter writer(std::make_unique<LogFile>(file, 1 << 20, 2));
  writer.add("lost\n");
  writer.add("lost too\n");
  writer.flush();
  std::filesystem::create_directories(folder);
  writer.add("kept\n");
  writer.stop();
  EXPECT_EQ(readFile(file), "(2 lines of this log could not be written)\nkept\n");
}

TEST_F(LogFileTest, AnUnrotatedLogMakesItsFolderAndLetsGoOfTheFileBetweenWrites) {
  const std::filesystem::path folder = dir_.path() / "made";
  const std::string file = (folder / "trade.txt").string();
  LogFile log(file, folder.string());
  ASSERT_TRUE(log.write("one\r\n"));
  ASSERT_TRUE(log.write("two\r\n"));
  EXPECT_EQ(readFile(file), "one\r\ntwo\r\n");
  std::filesystem::rename(file, path());  // not held open: it can be moved
  ASSERT_TRUE(log.write("three\r\n"));
  EXPECT_EQ(readFile(file), "three\r\n");
  EXPECT_EQ(readFile(path()), "one\r\ntwo\r\n");
  EXPECT_EQ(log.lastFault(), LogFileFault::none);
}

TEST_F(LogFileTest, LinesThatCouldNotBeWrittenGoToTheOwnerWithTheirFault) {
  const std::filesystem::path folder = dir_.path() / "blocked";
  std::vector<std::pair<LogFileFault, std::size_t>> lost;  // written by the writer's thread
  {
    LogWriter writer(std::make_unique<LogFile>((folder / "trade.txt").string(), folder.string()),
                     [&lost](LogFileFault fault, std::size_t lines) { lost.emplace_back(fault, lines); });
    dir_.write("blocked", "a file where the folder belongs");
    writer.add("lost\n");
    writer.flush();
    std::filesystem::remove(folder);
    writer.add("kept\n");
    writer.stop();
  }
  EXPECT_EQ(lost, (std::vector<std::pair<LogFileFault, std::size_t>>{{LogFileFault::notOpened, 1}}));
  EXPECT_EQ(readFile(folder / "trade.txt"), "kept\n") << "no count of lost lines in the file";
}

}  // namespace
