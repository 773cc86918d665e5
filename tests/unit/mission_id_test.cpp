// The mission identifier "T<n>" / "PVE<n>": the same verdict and parts as the
// case-insensitive ECMAScript expression (T|PVE)(\d+) over the whole text,
// which the reader replaces, and identifiers of any length through chat and
// the launcher on the game server's 1 MiB stack.
#include "missions/mission_id.h"

#include <gtest/gtest.h>

// GCC 12 warns inside libstdc++'s regex compiler when it is instrumented by the
// sanitizers (a std::function member it cannot follow); the reference
// expression below is the only regular expression of the project.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "channel/layout.h"
#include "frame/plugin.h"
#include "host/plugin_host.h"
#include "missions/mission_board.h"
#include "platform/game.h"
#include "sample_server.h"
#include "small_stack.h"

namespace {

using testing_support::SampleServer;

struct Parts {
  std::wstring letters, digits;
  bool operator==(const Parts&) const = default;
};

std::string shown(const std::wstring& text);
void PrintTo(const Parts& parts, std::ostream* out) {
  *out << shown(parts.letters) << " " << shown(parts.digits);
}

std::optional<Parts> read(const std::wstring& text) {
  const auto id = parseMissionId(text);
  if (!id) return std::nullopt;
  return Parts{std::wstring(id->letters), std::wstring(id->digits)};
}

// The expression the identifier was matched with; a reference for short texts
// only (its matcher recurses once per character). Its \d is the runtime's
// digit class: 0-9 on Linux, but on Windows also every other decimal digit of
// Unicode and the superscripts, which the number of an identifier was never
// read from (the conversion counts from '0'); the reader takes 0-9 only, as
// the expression does on Linux.
std::optional<Parts> readWithExpression(const std::wstring& text) {
  static const std::wregex pattern(L"(T|PVE)(\\d+)", std::regex::ECMAScript | std::regex::icase);
  std::wsmatch parts;
  if (!std::regex_match(text, parts, pattern)) return std::nullopt;
  const std::wstring digits = parts[2].str();
  if (digits.find_first_not_of(L"0123456789") != std::wstring::npos) return std::nullopt;
  return Parts{parts[1].str(), digits};
}

std::string shown(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

TEST(MissionId, ReadsAsTheExpressionDid) {
  static const struct {
    const wchar_t* text;
    std::optional<Parts> parts;
  } cases[] = {
      {L"T1", Parts{L"T", L"1"}},
      {L"t1", Parts{L"t", L"1"}},
      {L"PVE2", Parts{L"PVE", L"2"}},
      {L"pve2", Parts{L"pve", L"2"}},
      {L"pVe12", Parts{L"pVe", L"12"}},
      {L"T007", Parts{L"T", L"007"}},
      {L"T99999999999", Parts{L"T", L"99999999999"}},
      {L"T0", Parts{L"T", L"0"}},
      {L"", std::nullopt},
      {L"T", std::nullopt},
      {L"PVE", std::nullopt},
      {L"PV1", std::nullopt},
      {L"P1", std::nullopt},
      {L"tpve1", std::nullopt},
      {L"TPVE1", std::nullopt},
      {L"PVET1", std::nullopt},
      {L"T1T", std::nullopt},
      {L"X1", std::nullopt},
      {L"1", std::nullopt},
      {L" T1", std::nullopt},
      {L"T1 ", std::nullopt},
      {L"T 1", std::nullopt},
      {L"\tT1", std::nullopt},
      {L"T1\n", std::nullopt},
      {L"T-1", std::nullopt},
      {L"T+1", std::nullopt},
      {L"T1.5", std::nullopt},
      {L"T0x1", std::nullopt},
      {L"T1e3", std::nullopt},
      {L"T\u0661", std::nullopt},       // Arabic-Indic one
      {L"T\u0967", std::nullopt},       // Devanagari one
      {L"T\uFF11", std::nullopt},       // full-width one
      {L"T\u00B9", std::nullopt},       // superscript one
      {L"T\u2460", std::nullopt},       // circled one
      {L"\uFF341", std::nullopt},       // full-width T
      {L"\uFF54\u0031", std::nullopt},  // full-width t
      {L"\u0422"
       L"1",
       std::nullopt},                // Cyrillic Te
      {L"\u03A41", std::nullopt},    // Greek Tau
      {L"P\u0412E1", std::nullopt},  // Cyrillic Ve
      {L"PV\u04151", std::nullopt},  // Cyrillic Ie
      {L"\u0420VE1", std::nullopt},  // Cyrillic Er
      {L"PV\u00C91", std::nullopt},  // E with acute
      {L"\u1E6A"
       L"1",
       std::nullopt},  // T with dot above
      {L"\u212A"
       L"1",
       std::nullopt},                  // Kelvin sign (lower case: k)
      {L"T\U0001D7CF", std::nullopt},  // mathematical bold one
      {L"\U0001D413"
       L"1",
       std::nullopt},  // mathematical bold T
  };
  for (const auto& c : cases) {
    const std::wstring text = c.text;
    EXPECT_EQ(read(text), c.parts) << shown(text);
    EXPECT_EQ(read(text), readWithExpression(text)) << shown(text);
  }
  // A text with an embedded zero is read to its end.
  EXPECT_EQ(read(std::wstring(L"T1\0", 3)), std::nullopt);
  EXPECT_EQ(readWithExpression(std::wstring(L"T1\0", 3)), std::nullopt);
}

// Every character of the basic plane in each place of an identifier: only the ASCII letters (either case) and
// digits are taken, as the expression takes them.
TEST(MissionId, EveryCharacterInEveryPlace) {
  const std::wstring forms[] = {L"?1", L"?ve1", L"p?e1", L"pv?1", L"T?", L"T1?", L"PVE?", L"?", L"?T1"};
  const unsigned last = 0xFFFF;
  for (const std::wstring& form : forms) {
    for (unsigned code = 1; code <= last; ++code) {
      if (code >= 0xD800 && code < 0xE000) continue;  // surrogates are no characters
      std::wstring text = form;
      for (wchar_t& c : text)
        if (c == L'?') c = static_cast<wchar_t>(code);
      ASSERT_EQ(read(text), readWithExpression(text)) << shown(text);
    }
  }
}

// Identifiers far longer than any board and identifiers with other digits,
// typed and sent by the launcher while docked at a base with offers, answered
// on the server's 1 MiB stack.
TEST(MissionId, LongIdentifiersOnTheServersStack) {
  SampleServer server;
  SampleServer::play(1, "alice", L"Alice");
  onBaseEnter(CreateID("Li01_01_Base"), 1);
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
  pluginEnabled = true;

  const std::wstring digits(100000, L'9');
  static const std::string kNoTrade = "Trade mission not found or no longer available.";
  static const std::string kNoPve = "PvE mission not found or no longer available.";
  static const std::string kBadType = "Invalid mission type. Use T for Trade or PVE for PvE.";
  static const std::string kBadFormat =
      "Invalid mission ID format. Please use the format /missions T<number> or PVE<number>.";
  static const std::string kBadId = "Invalid mission ID. Please use the format /mission <Type><number>.";
  const struct {
    std::wstring identifier;
    std::string typedReply, launcherReply;
  } cases[] = {
      {L"T" + digits, kNoTrade, kNoTrade},
      {L"PVE" + digits, kNoPve, kNoPve},
      {L"t" + digits, kBadType, kBadType},
      {L"T" + digits + L"x", kBadFormat, kBadId},
      {L"T" + std::wstring(100000, L'0') + L"9", kNoTrade, kNoTrade},  // offer 9 of 5
      // Digits outside 0-9 (the launcher's byte 0xB2 is the superscript two).
      {L"T\u00B2", kBadFormat, kBadId},
      {L"T\uFF11", kBadFormat, kBadId},
  };
  std::vector<std::vector<std::string>> typed, launched;
  testing_support::runOnStack(1 << 20, [&] {
    for (const auto& c : cases) {
      std::size_t from = sim::transcript().size();
      sim::say(1, L"/mission " + c.identifier, 0x10001);
      typed.push_back(SampleServer::chat(1, from));
      from = sim::transcript().size();
      std::string bytes;  // the launcher sends one byte per character
      for (wchar_t character : c.identifier) bytes += static_cast<char>(character);
      sim::launcherRequest(1, 'M', "START:" + bytes);
      launched.push_back(SampleServer::chat(1, from));
    }
  });
  sim::pluginHost().clear();

  ASSERT_EQ(typed.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = shown(cases[i].identifier.substr(0, 4)) + "...";
    EXPECT_EQ(typed[i], std::vector<std::string>{cases[i].typedReply}) << name;
    EXPECT_EQ(launched[i], std::vector<std::string>{cases[i].launcherReply}) << name;
  }
}

}  // namespace
