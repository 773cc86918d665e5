// The simulator's own reading and writing of the launcher channel, checked
// against bytes written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "formats/launcher_bytes.h"

namespace {

using namespace std::string_literals;

// The first byte is the payload ID and the rest is the text, zero bytes and separators included:
// 0x7a alone gives ID 122 and an empty text.
TEST(SimLauncherBytes, ReadsPluginMessages) {
  static const struct {
    // The s suffix keeps zero bytes, at which a plain literal would end. The ID has a literal of
    // its own, or its hex escape would take in the 0 of "0.1".
    std::string bytes;
    uint8_t payloadID;
    std::string text;
  } cases[] = {
      {"\x56"
       "0.1"s,
       86, "0.1"},
      {"\x4d"
       "No missions available."s,
       77, "No missions available."},
      {"\x7a"s, 122, ""},
      {"\xff\x00\x01;|"s, 255, "\x00\x01;|"s},
  };
  for (const auto& c : cases) {
    const auto message = sim::launcher::readMessage(c.bytes);
    ASSERT_TRUE(message) << c.text;
    EXPECT_EQ(message->payloadID, c.payloadID) << c.text;
    EXPECT_EQ(message->text, c.text);
  }
  // Without a byte for the ID there is no message.
  EXPECT_FALSE(sim::launcher::readMessage(""));
}

// An acknowledgement is the ID, seven more header bytes and then the text. A 1 right after the ID
// or a 2 in the last header byte turns zeroHeader false, yet the message is still read.
TEST(SimLauncherBytes, ReadsAcknowledgements) {
  static const struct {
    std::string bytes;
    uint8_t payloadID;
    std::string text;
    bool zeroHeader;
  } cases[] = {
      {"\x56\x00\x00\x00\x00\x00\x00\x00"s, 86, "", true},
      {"\x35\x00\x00\x00\x00\x00\x00\x00"
       "Tax"s,
       53, "Tax", true},
      {"\x35\x01\x00\x00\x00\x00\x00\x00"
       "Tax"s,
       53, "Tax", false},
      {"\x35\x00\x00\x00\x00\x00\x00\x02"s, 53, "", false},
  };
  for (const auto& c : cases) {
    const auto ack = sim::launcher::readAck(c.bytes);
    ASSERT_TRUE(ack) << c.text;
    EXPECT_EQ(ack->payloadID, c.payloadID) << c.text;
    EXPECT_EQ(ack->text, c.text);
    EXPECT_EQ(ack->zeroHeader, c.zeroHeader) << c.text;
  }
  // Seven bytes are one short of the header, so nothing is returned.
  EXPECT_FALSE(sim::launcher::readAck("\x56\x00\x00\x00\x00\x00\x00"s));
}

// Requests carry no header beyond the ID: 'V' is 0x56, and the text follows at once.
TEST(SimLauncherBytes, WritesLauncherRequestsAndAcknowledgements) {
  static const struct {
    std::string written;
    std::string expected;
  } cases[] = {
      {sim::launcher::requestBytes('V', "0.1"),
       "\x56"
       "0.1"s},
      {sim::launcher::requestBytes('z', ""), "\x7a"s},
      {sim::launcher::requestBytes('w', "10,20,30\n5;"),
       "\x77"
       "10,20,30\n5;"s},
      {sim::launcher::ackBytes(53), "\x35\x00\x00\x00\x00\x00\x00\x00"s},
      {sim::launcher::ackBytes(255), "\xff\x00\x00\x00\x00\x00\x00\x00"s},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(SimLauncherBytes, Recipients) {
  EXPECT_EQ(sim::launcher::kMessageRecipient, 0x20000u);
  EXPECT_EQ(sim::launcher::kAckRecipient, 0x20001u);
}

}  // namespace
