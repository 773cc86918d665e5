// The host's text conversions and the simulator's renderings of wide text.
// wchar_t is 16-bit (UTF-16) on the Windows build and 32-bit on Linux: a
// character beyond U+FFFF is a surrogate pair of two wchar_t there and one
// wchar_t here, and both builds must give the same results.
#include <gtest/gtest.h>

#include <string>

#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/host.h"
#include "server/server.h"

namespace {

TEST(HostText, NarrowsToWindows1252OneByteACharacter) {
  static const struct {
    const wchar_t* wide;
    const char* narrow;
  } cases[] = {
      {L"Li01_01_Base", "Li01_01_Base"},
      {L"Gr\u00FC\u00DFe",
       "Gr\xFC\xDF"
       "e"},
      {L"\u20AC \u2013 \u0178", "\x80 \x96 \x9F"},  // the characters 1252 puts at 0x80..0x9F
      {L"\u0100\u4E2D", "??"},                      // not in 1252
      {L"a\U0001F680b", "a?b"},                     // beyond U+FFFF: one character
      {L"\U0001F680\U0001F680", "??"},
  };
  for (const auto& c : cases) EXPECT_EQ(wstos(c.wide), c.narrow) << c.narrow;
  const std::wstring loneSurrogate(1, static_cast<wchar_t>(0xD83D));
  EXPECT_EQ(wstos(loneSurrogate + L"x"), "?x");
}

TEST(HostText, WidensWindows1252) {
  EXPECT_EQ(stows("Gr\xFC\xDF"
                  "e \x80\x81\x9F"),
            L"Gr\u00FC\u00DFe \u20AC\u0081\u0178");
  EXPECT_EQ(wstos(stows("\x80\x8A\x9C\xFF")), "\x80\x8A\x9C\xFF");
}

TEST(SimText, ChatBytesAreUtf16LittleEndian) {
  EXPECT_EQ(sim::utf16leBytes(L"A\u20AC"), std::string("A\0\xAC\x20", 4));
  EXPECT_EQ(sim::utf16leBytes(L"\U0001F680"), "\x3D\xD8\x80\xDE");
}

TEST(SimText, ConsoleAndChatShowCharactersBeyondTheBasicPlane) {
  sim::reset();
  sim::login(1, "account");
  sim::transcript().clear();
  ConPrint(L"%ls and %d\n", L"rocket \U0001F680", 7);
  PrintUserCmdText(1, L"\U0001F680 launched");
  EXPECT_EQ(sim::transcript().consoleText(), "rocket \xF0\x9F\x9A\x80 and 7\n");
  const auto chat = sim::transcript().eventsFrom(0, "chat 1");
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0]->text, "\xF0\x9F\x9A\x80 launched");
}

}  // namespace
