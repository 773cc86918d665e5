/*
 * Checks how Windows-style paths and files behave: lookup without letter case and with either
 * slash, folders made at run time, line ends in text mode, and the current directory call. Each
 * test builds its own ScratchDir and makes a folder in it the working directory, so the relative
 * paths it passes start there. Results are then compared with the real names and bytes on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/files.h"
#include "platform/os.h"
#include "scratch_dir.h"

using testing_support::ScratchDir;
using testing_support::WorkingDirectory;

// The stand-in's own resolution of paths; on Windows the system resolves them
// (the tests below hold both to the same results).
#ifndef _WIN32
TEST(WindowsPaths, ResolveAgainstTheWorkingDirectoryWithoutLetterCase) {
  ScratchDir dir;
  dir.write("DATA/UNIVERSE/systems_shortest_path.ini", "");
  dir.write("DATA/Universe/Extra.ini", "");  // a second folder differing only in case
  dir.write("EXE/freelancer.ini", "");
  WorkingDirectory cwd(dir.path() / "EXE");
  // The comparison is by text, so links in the scratch path are resolved first.
  std::string root = std::filesystem::canonical(dir.path()).string();
  static const struct {
    const char* windows;
    const char* found;  // relative to the scratch folder
  } cases[] = {
      {"../data/UNIVERSE/systems_shortest_path.ini", "/DATA/UNIVERSE/systems_shortest_path.ini"},
      {"..\\DATA\\universe\\SYSTEMS_SHORTEST_PATH.INI", "/DATA/UNIVERSE/systems_shortest_path.ini"},
      {"../data/universe/extra.ini", "/DATA/UNIVERSE/extra.ini"},  // the first match has no such file
      {"../data/Universe/extra.ini", "/DATA/Universe/Extra.ini"},  // an exact folder match is taken
      {"freelancer.ini", "/EXE/freelancer.ini"},
      {".\\FREELANCER.ini", "/EXE/freelancer.ini"},
      {"..\\exe\\..\\EXE\\Freelancer.INI", "/EXE/freelancer.ini"},
      {".\\flhook_plugins\\VEXA\\trade_log.txt", "/EXE/flhook_plugins/VEXA/trade_log.txt"},
  };
  // Parts that match nothing keep their typed spelling: flhook_plugins does not exist here, so
  // only the separators of that path change.
  for (const auto& c : cases) EXPECT_EQ(sim::resolveWindowsPath(c.windows), root + c.found) << c.windows;
}
#endif

TEST(WindowsPaths, FindFoldersCreatedAtRunTime) {
  ScratchDir dir;
  WorkingDirectory cwd(dir.path());
  // Append mode creates a missing file but not its missing folders.
  EXPECT_EQ(os::openFile(".\\Plugins\\VEXA\\log.txt", "a"), nullptr);
  EXPECT_TRUE(CreateDirectoryA(".\\Plugins", nullptr));
  EXPECT_TRUE(CreateDirectoryA(".\\plugins\\VEXA", nullptr));
  EXPECT_FALSE(CreateDirectoryA(".\\PLUGINS\\vexa", nullptr));  // exists already
  EXPECT_FALSE(CreateDirectoryA(".\\missing\\VEXA", nullptr));
  std::FILE* file = os::openFile(".\\plugins\\vexa\\log.txt", "a");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // Checks the first spelling of each folder: the later lower-case paths must have reached these
  // and not made second ones.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Plugins" / "VEXA" / "log.txt"));
}

TEST(WindowsFiles, TextModeWritesAndReadsCrLf) {
  ScratchDir dir;
  WorkingDirectory cwd(dir.path());
  std::FILE* out = os::openFile("log.txt", "a");
  ASSERT_NE(out, nullptr);
  std::fputs("one;two\nthree\n", out);
  std::fclose(out);
  // Another spelling must append to the same file, or "four" would be missing below.
  out = os::openFile("LOG.TXT", "at");
  std::fputs("four\n", out);
  std::fclose(out);
  EXPECT_EQ(testing_support::readFile(dir.path() / "log.txt"), "one;two\r\nthree\r\nfour\r\n");

  dir.write("in.txt", "a\r\nb\rc\n\r\r\nend\r");
  std::FILE* in = os::openFile("in.txt", "r");
  ASSERT_NE(in, nullptr);
  std::string text;
  for (int c; (c = std::fgetc(in)) != EOF;) text += static_cast<char>(c);
  std::fclose(in);
  // Only a \r directly before \n is dropped: \r\r\n keeps one \r, and those in "b\rc" and at the
  // end stay.
  EXPECT_EQ(text, "a\nb\rc\n\r\nend\r");

  in = os::openFile("in.txt", "rb");
  ASSERT_NE(in, nullptr);
  char raw[32] = {};
  // The four pieces have 3 + 4 + 3 + 4 bytes, each \r counted.
  EXPECT_EQ(std::fread(raw, 1, sizeof raw, in), 14u);  // untranslated
  std::fclose(in);
  EXPECT_EQ(os::openFile("in.txt", "x"), nullptr);
  std::filesystem::create_directories(dir.path() / "folder");
  EXPECT_EQ(os::openFile("FOLDER", "r"), nullptr);  // a folder is no file, as on Windows
}

TEST(WindowsFiles, CurrentDirectory) {
  ScratchDir dir;
  WorkingDirectory cwd(dir.path());
  std::string expected = std::filesystem::current_path().string();
  char buffer[4096];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  char small[2] = {'x', 'y'};
  // On success the result excludes the terminator; for a buffer too small it is the size needed,
  // terminator included, and the buffer stays untouched.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), expected.size() + 1);
  EXPECT_EQ(small[0], 'x');
}
