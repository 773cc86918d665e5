/*
 * Checks how INI_Reader walks a file and turns its values into text, numbers and flags, first for
 * text files and then for the binary form that sim::bini::encode makes. The reader is a cursor
 * that moves forward: after open, read_header goes to the next section, read_value to the next
 * line in it, and the get_ calls describe the line read last. dump drives that cursor to the end
 * and writes down what it saw, so a text file and its binary twin can be compared as strings. The
 * tests of the binary form also call encode and decode directly, on whole and on damaged bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/bini.h"
#include "platform/game.h"
#include "scratch_dir.h"

using testing_support::ScratchDir;

namespace {

const std::string kFixtures = VEXA_SOURCE_DIR "/tests/fixtures/ini/";

// The whole stream of a reader as text: "[header]" lines, then one line per
// key: name, the count of values, the unsplit value text and each value.
std::string dump(INI_Reader& reader) {
  // read_header is called again only after read_value has returned false, so a line is shown under
  // its own section. The bar before each value keeps empty ones visible, as in a 3 <x, , 1> |x |
  // |1.
  std::string out;
  while (reader.read_header()) {
    out += "[" + std::string(reader.get_header_ptr()) + "]\n";
    while (reader.read_value()) {
      out += std::string(reader.get_name_ptr()) + " " + std::to_string(reader.get_num_parameters()) + " <" +
             reader.get_value_ptr() + ">";
      for (unsigned i = 0; i < reader.get_num_parameters(); ++i)
        out += " |" + std::string(reader.get_value_string(i));
      out += "\n";
    }
  }
  return out;
}

std::string dumpFile(const std::string& path) {
  INI_Reader reader;
  // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void. After a
  // failed open read_header returns false and the dump is empty.
  EXPECT_TRUE(reader.open(path.c_str()));
  return dump(reader);
}

}  // namespace

TEST(IniReader, ReadsTheGamesTextDialect) {
  // What the expected text pins down: a comma splits even inside quotes, an equals sign inside a
  // value stays in it, values are trimmed while the raw text keeps its blanks, and repeated
  // sections stay apart. The key flag has no value at all, the key empty has one empty value.
  EXPECT_EQ(dumpFile(kFixtures + "dialect.ini"),
            "[Base]\n"
            "nickname 1 <Li01_01_Base> |Li01_01_Base\n"
            "strid_name 1 <196610> |196610\n"
            "pos 3 <100, 0 , -200> |100 |0 |-200\n"
            "a 3 <x, , 1> |x | |1\n"
            "empty 1 <> |\n"
            "flag 0 <>\n"
            "quoted 2 <\"a, b\"> |\"a |b\"\n"
            "path 1 <..\\DATA\\Universe\\li01.ini> |..\\DATA\\Universe\\li01.ini\n"
            "Archetype 1 <dock_ring> |dock_ring\n"
            "archetype 1 <Large_Ring> |Large_Ring\n"
            "[system]\n"
            "nickname 1 <Br01> |Br01\n"
            "[System]\n"
            "x 1 <y = z> |y = z\n"
            "[Empty]\n"
            "[Base]\n"
            "nickname 1 <second> |second\n");
}

TEST(IniReader, ComparesNamesWithoutLetterCaseAndKeepsValues) {
  INI_Reader reader;
  ASSERT_TRUE(reader.open((kFixtures + "dialect.ini").c_str()));
  ASSERT_TRUE(reader.read_header());
  EXPECT_TRUE(reader.is_header("base"));
  EXPECT_TRUE(reader.is_header("BASE"));
  EXPECT_FALSE(reader.is_header("Bas"));
  ASSERT_TRUE(reader.read_value());
  EXPECT_TRUE(reader.is_value("NickName"));
  EXPECT_STREQ(reader.get_value_string(0), "Li01_01_Base");
  EXPECT_STREQ(reader.get_value_string(5), "");
}

TEST(IniReader, TypedReads) {
  ScratchDir dir;
  auto file =
      dir.write("typed.ini",
                "[T]\n"
                "v = 16MB, text, -42, 4294967297, 2147483648, +7, 1.5e3, .25, true, TRUE, 1, yes, 0, , "
                "1.0, trueish\n");
  INI_Reader reader;
  ASSERT_TRUE(reader.open(file.string().c_str()));
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.read_value());
  // The index is the position in the line v. A whole number is read up to the first character that
  // does not fit: 16MB gives 16 and 1.5e3 gives 1, though as a float it is 1500. 4294967297 is
  // 2^32 + 1 and leaves 1 in 32 bits. A flag is true for the word true in any letter case or for
  // the text 1; 1.0, yes and trueish are false.
  static const struct {
    unsigned index;
    int asInt;
    float asFloat;
    bool asBool;
  } cases[] = {
      {0, 16, 16.0f, false},
      {1, 0, 0.0f, false},
      {2, -42, -42.0f, false},
      {3, 1, 4294967297.0f, false},  // wraps as 32-bit
      {4, INT32_MIN, 2147483648.0f, false},
      {5, 7, 7.0f, false},
      {6, 1, 1500.0f, false},
      {7, 0, 0.25f, false},
      {8, 0, 0.0f, true},
      {9, 0, 0.0f, true},
      {10, 1, 1.0f, true},
      {11, 0, 0.0f, false},
      {12, 0, 0.0f, false},
      {13, 0, 0.0f, false},
      {14, 1, 1.0f, false},
      {15, 0, 0.0f, false},
      {99, 0, 0.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reader.get_value_int(c.index), c.asInt) << c.index;
    EXPECT_FLOAT_EQ(reader.get_value_float(c.index), c.asFloat) << c.index;
    EXPECT_EQ(reader.get_value_bool(c.index), c.asBool) << c.index;
  }
}

TEST(IniReader, KeepsWindows1252Bytes) {
  ScratchDir dir;
  // The literal is split after \xDF because a hex escape takes all hex digits that follow, and the
  // e would become part of it.
  auto file = dir.write("bytes.ini",
                        "[Gr\xFC\xDF"
                        "e]\nname = M\xFCnchen \x80\n");
  INI_Reader reader;
  ASSERT_TRUE(reader.open(file.string().c_str()));
  ASSERT_TRUE(reader.read_header());
  EXPECT_STREQ(reader.get_header_ptr(),
               "Gr\xFC\xDF"
               "e");
  ASSERT_TRUE(reader.read_value());
  EXPECT_STREQ(reader.get_value_string(0), "M\xFCnchen \x80");
}

TEST(IniReader, StreamEndsAndReopens) {
  ScratchDir dir;
  auto file = dir.write("s.ini", "[A]\nk = 1\n[B]\n");
  INI_Reader reader;
  EXPECT_FALSE(reader.read_header());  // nothing open
  EXPECT_FALSE(reader.open((dir.path() / "missing.ini").string().c_str()));
  EXPECT_THROW(reader.open((dir.path() / "missing.ini").string().c_str(), true), std::exception);
  EXPECT_FALSE(reader.open(dir.path().string().c_str()));  // a folder
  EXPECT_FALSE(reader.open(""));
  ASSERT_TRUE(reader.open(file.string().c_str()));
  // Returns false without using up the line: k = 1 is still there after read_header.
  EXPECT_FALSE(reader.read_value());  // before the first header
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.read_value());
  // The end of a section holds until read_header is called; read_value does not run on into [B].
  EXPECT_FALSE(reader.read_value());
  EXPECT_FALSE(reader.read_value());
  ASSERT_TRUE(reader.read_header());
  EXPECT_TRUE(reader.is_header("b"));
  EXPECT_FALSE(reader.read_value());
  EXPECT_FALSE(reader.read_header());
  EXPECT_FALSE(reader.read_header());
  reader.close();
  EXPECT_FALSE(reader.read_header());
  // A reader can be opened again, from the start.
  ASSERT_TRUE(reader.open(file.string().c_str()));
  ASSERT_TRUE(reader.read_header());
  EXPECT_TRUE(reader.is_header("A"));
}

// A data file may name any path; one the system cannot even look at (a name or
// a path too long for it) is a file that cannot be opened, never an error.
TEST(IniReader, PathsTooLongForTheSystemAreNotOpened) {
  ScratchDir dir;
  std::string longPath;
  // 700 times 7 characters make 4900, above the usual Linux limit of 4096 for a path. The other
  // path has a single name of over 300 characters, where 255 is the usual limit.
  for (int i = 0; i < 700; ++i) longPath += "folder\\";
  const std::string paths[] = {(dir.path() / std::string(300, 'n')).string() + ".ini", longPath + "x.ini"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path.size());
    INI_Reader reader;
    EXPECT_FALSE(reader.open(path.c_str()));
    EXPECT_THROW(reader.open(path.c_str(), true), std::runtime_error);
    EXPECT_FALSE(reader.read_header());
  }
}

TEST(IniReader, ResolvesWindowsPaths) {
  ScratchDir dir;
  // Created with one spelling and opened with others: letter case, both kinds of slash and the
  // steps . and .. all have to be resolved from EXE.
  dir.write("DATA/Universe/Universe.ini", "[Base]\nnickname = x\n");
  std::filesystem::create_directories(dir.path() / "EXE");
  testing_support::WorkingDirectory cwd(dir.path() / "EXE");
  for (const char* path : {"../data/universe/universe.ini", "..\\DATA\\UNIVERSE\\UNIVERSE.INI",
                           ".\\..\\Data/universe\\universe.ini"}) {
    INI_Reader reader;
    EXPECT_TRUE(reader.open(path)) << path;
  }
}

// ---- the binary form ----------------------------------------------------------

TEST(BiniFormat, RoundTripsADocument) {
  sim::ini::Document document = sim::ini::parseText(
      "[Commodity]\nnickname = commodity_gold\nids_name = 261000\nvolume = 0.5\n"
      "pos = -12.25, 0, 3e2\nids = 3074863431\nempty = , x\n[Empty]\n[commodity]\nflag\n");
  std::string bytes = sim::bini::encode(document);
  EXPECT_TRUE(sim::bini::isBinary(bytes));
  sim::ini::Document decoded;
  ASSERT_TRUE(sim::bini::decode(bytes, decoded));
  ASSERT_EQ(decoded.size(), document.size());
  for (std::size_t s = 0; s < document.size(); ++s) {
    EXPECT_EQ(decoded[s].name, document[s].name);
    ASSERT_EQ(decoded[s].entries.size(), document[s].entries.size());
    for (std::size_t e = 0; e < document[s].entries.size(); ++e) {
      const auto& want = document[s].entries[e];
      const auto& got = decoded[s].entries[e];
      EXPECT_EQ(got.name, want.name);
      ASSERT_EQ(got.values.size(), want.values.size());
      for (std::size_t v = 0; v < want.values.size(); ++v) {
        // encode may change the kind of a value, so the decoded value is compared with what
        // storedValue gives and not with the parsed one.
        sim::ini::Value stored = sim::bini::storedValue(want.values[v]);
        EXPECT_EQ(got.values[v].kind, stored.kind) << want.name;
        EXPECT_EQ(got.values[v].text, stored.text) << want.name;
      }
    }
  }
  // Numbers are stored typed; text that is not a plain number stays text.
  const auto& entries = decoded[0].entries;
  EXPECT_EQ(entries[1].values[0].kind, sim::ini::Value::Kind::Int);
  EXPECT_EQ(entries[2].values[0].kind, sim::ini::Value::Kind::Float);
  EXPECT_EQ(entries[2].values[0].text, "0.5");
  EXPECT_EQ(entries[3].values[0].text, "-12.25");
  EXPECT_EQ(entries[3].values[2].kind, sim::ini::Value::Kind::Text);  // "3e2"
  EXPECT_EQ(entries[4].values[0].kind, sim::ini::Value::Kind::Text);  // beyond int32
  // Kept as text, since a 32-bit float holds only about seven digits and would lose the end of
  // this number.
  EXPECT_EQ(entries[4].rawValue, "3074863431");
}

TEST(BiniFormat, ReaderReadsBinaryFilesLikeText) {
  std::string text = testing_support::readFile(kFixtures + "dialect.ini");
  ScratchDir dir;
  auto binary = dir.write("dialect.bini", sim::bini::encode(sim::ini::parseText(text)));
  std::string fromText = dumpFile(kFixtures + "dialect.ini");
  std::string fromBinary = dumpFile(binary.string());
  // The raw text of a binary line is rebuilt from its values, so only lines whose
  // values were written ", "-separated compare equal; strip the raw part.
  auto withoutRaw = [](std::string s) {
    // Drops everything from < to >, both included: inRaw is cleared only after the append, so the
    // closing sign is left out too.
    std::string out;
    bool inRaw = false;
    for (char c : s) {
      if (c == '<') inRaw = true;
      if (!inRaw) out += c;
      if (c == '>') inRaw = false;
    }
    return out;
  };
  EXPECT_EQ(withoutRaw(fromBinary), withoutRaw(fromText));
}

TEST(BiniFormat, TypedReadsOfBinaryValues) {
  ScratchDir dir;
  auto file =
      dir.write("t.bini", sim::bini::encode(sim::ini::parseText("[T]\nv = 42, -2.75, word, 1, 1.0\n")));
  INI_Reader reader;
  ASSERT_TRUE(reader.open(file.string().c_str()));
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.read_value());
  // 1.0 is stored as a number and comes back as 1, so the flag at index 4 is true here, while the
  // same value in a text file reads as false.
  EXPECT_STREQ(reader.get_value_ptr(), "42, -2.75, word, 1, 1");
  EXPECT_EQ(reader.get_value_int(0), 42);
  EXPECT_FLOAT_EQ(reader.get_value_float(0), 42.0f);
  EXPECT_STREQ(reader.get_value_string(1), "-2.75");
  EXPECT_EQ(reader.get_value_int(1), -2);
  EXPECT_FLOAT_EQ(reader.get_value_float(1), -2.75f);
  EXPECT_EQ(reader.get_value_int(2), 0);
  EXPECT_TRUE(reader.get_value_bool(3));
  EXPECT_TRUE(reader.get_value_bool(4));
  EXPECT_FALSE(reader.get_value_bool(0));
}

TEST(BiniFormat, RejectsMalformedFilesWithoutReadingPastThem) {
  std::string good = sim::bini::encode(sim::ini::parseText("[Section]\nkey = 1, two, 3.5\nother = x\n"));
  sim::ini::Document document;
  ASSERT_TRUE(sim::bini::decode(good, document));
  // Every truncation of the records is refused (a truncation inside the
  // string table can still be a well-formed file or not; it must not crash).
  uint32_t tableOffset = static_cast<unsigned char>(good[8]) | (static_cast<unsigned char>(good[9]) << 8);
  for (std::size_t size = 0; size < good.size(); ++size) {
    bool ok = sim::bini::decode(good.substr(0, size), document);
    if (size < tableOffset) {
      EXPECT_FALSE(ok) << size;
    }
  }
  // Every single-byte change decodes or is refused, never crashes.
  for (std::size_t at = 0; at < good.size(); ++at) {
    // Flips one bit at a time, so a byte takes eight other values in turn. The result is ignored
    // because a changed digit or letter can still make a well-formed file.
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
      (void)sim::bini::decode(bad, document);
    }
  }
  // The header takes 12 bytes, the first section record 4 and the start of its entry 3, so byte 19
  // is the type of the first value. Writing 4 at byte 8 puts the string table inside the header.
  static const struct {
    const char* what;
    std::size_t at;
    char byte;
  } cases[] = {
      {"version", 4, 2}, {"string table before the records", 8, 4}, {"unknown value type", 12 + 4 + 3, 9}};
  for (const auto& c : cases) {
    std::string bad = good;
    bad[c.at] = c.byte;
    EXPECT_FALSE(sim::bini::decode(bad, document)) << c.what;
  }
  ScratchDir dir;
  // These 20 bytes still begin like a binary file; open has to refuse them and not read them as
  // text.
  auto file = dir.write("bad.ini", good.substr(0, 20));
  INI_Reader reader;
  EXPECT_FALSE(reader.open(file.string().c_str()));
}
