#include <gtest/gtest.h>

#include <string>

#include "output/text.h"
#include "platform/os.h"
#include "scratch_dir.h"
#include "util/utf8.h"

using testing_support::ScratchDir;

namespace {

const std::string kLibraries = VEXA_FIXTURE_LIBRARIES "/";

std::wstring loadString(HMODULE module, unsigned id, int bufferMax = 1024) {
  std::wstring buffer(static_cast<std::size_t>(bufferMax), L'#');
  int length = LoadStringW(module, id, buffer.data(), bufferMax);
  // Windows leaves the buffer as it was when it finds no text.
  if (length > 0) {
    EXPECT_EQ(buffer[static_cast<std::size_t>(length)], L'\0');
  }
  return buffer.substr(0, static_cast<std::size_t>(length));
}

}  // namespace

TEST(ResourceLibraries, ReadStringTablesOfPeFiles) {
  HMODULE a = LoadLibraryExA((kLibraries + "strings_a.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE b = LoadLibraryExA((kLibraries + "strings_b.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  static const struct {
    HMODULE* module;
    unsigned id;
    const wchar_t* text;
  } cases[] = {
      {&a, 0, L"zero"},
      {&a, 1, L"one of A"},
      {&a, 15, L"end of block one"},
      {&a, 16, L"start of block two"},
      {&a, 1000, L"Gr\u00FC\u00DFe aus Manhattan \u2013 10 \u20AC"},
      {&a, 4096, L"high number"},
      {&a, 65535, L"last of A"},
      {&a, 2, L""},      // in a block that exists
      {&a, 40000, L""},  // in a block that does not
      {&b, 1, L"one of B"},
      {&b, 2, L"rocket \U0001F680"},  // a surrogate pair becomes one wide character
      {&b, 0, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(loadString(*c.module, c.id), c.text) << c.id;
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_FALSE(FreeLibrary(a));
}

TEST(ResourceLibraries, CopiesAtMostTheBufferLessOne) {
  HMODULE module =
      LoadLibraryExA((kLibraries + "long_string.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  std::wstring full = loadString(module, 7, 4096);
  ASSERT_EQ(full.size(), 2000u);
  std::wstring cut = loadString(module, 7, 1024);
  EXPECT_EQ(cut.size(), 1023u);
  EXPECT_EQ(cut, full.substr(0, 1023));
  EXPECT_EQ(loadString(module, 7, 1), L"");
  EXPECT_EQ(LoadStringW(module, 7, nullptr, 0), 0);
  // The buffer counts UTF-16 units, as on Windows: 1022 characters and a
  // surrogate pair are 1024 units, cut to 1023 inside the pair.
  const std::wstring pair = loadString(module, 8, 4096);
  ASSERT_EQ(toUtf8(pair), std::string(1022, 'x') + "\xF0\x9F\x9A\x80");
  const std::wstring cutPair = loadString(module, 8, 1024);
  EXPECT_EQ(sim::utf16leBytes(cutPair).size(), 2u * 1023u);
  EXPECT_EQ(cutPair.substr(0, 1022), std::wstring(1022, L'x'));
  FreeLibrary(module);
}

TEST(ResourceLibraries, ResolvesWindowsPathsAndRefusesWhatIsNoLibrary) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "EXE");
  std::filesystem::copy_file(kLibraries + "strings_c.dll", dir.path() / "EXE" / "Strings_C.DLL");
  dir.write("EXE/text.dll", "MZ but not a library");
  testing_support::WorkingDirectory cwd(dir.path() / "EXE");
  HMODULE module = LoadLibraryExA("..\\exe\\strings_c.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(loadString(module, 3), L"three of C");
  FreeLibrary(module);
  EXPECT_EQ(LoadLibraryExA("missing.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(LoadLibraryExA("text.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  wchar_t buffer[8];
  EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 8), 0);
}

// The stand-in's own reading of PE files. Windows maps a data file without
// checking its resources, and reading a damaged string table there can fault.
#ifndef _WIN32
TEST(ResourceLibraries, SurvivesDamagedFiles) {
  std::string good = testing_support::readFile(kLibraries + "strings_a.dll");
  ASSERT_GT(good.size(), 512u);
  ScratchDir dir;
  auto tryLoad = [&](const std::string& bytes) {
    auto file = dir.write("damaged.dll", bytes);
    HMODULE module = LoadLibraryExA(file.string().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return;
    wchar_t buffer[64];
    for (unsigned id : {0u, 1u, 16u, 1000u, 65535u}) LoadStringW(module, id, buffer, 64);
    FreeLibrary(module);
  };
  // Truncations, and bytes set to 0xFF: each one of the headers, then every
  // third one of the sections (the resource directory and the string blocks).
  for (std::size_t size = 0; size < good.size(); size += 7) tryLoad(good.substr(0, size));
  for (std::size_t at = 0; at < good.size(); at += at < 512 ? 1 : 3) {
    std::string bad = good;
    bad[at] = '\xFF';
    tryLoad(bad);
  }
}
#endif
