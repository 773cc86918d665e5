// Byte layouts of the launcher channel, checked byte for byte and by round trips.
#include <gtest/gtest.h>

#include "channel/layout.h"

namespace {

TEST(ChannelLayout, EmptyMessagesHaveOnlyTheirHeaders) {
  EXPECT_EQ(encodePayload(122, ""), std::string("\x7a", 1));
  // The explicit length 8 matters: the literal holds NUL bytes, and a string built without it
  // would end after the first byte.
  EXPECT_EQ(encodeAck(86, ""), std::string("\x56\0\0\0\0\0\0\0", 8));
}

TEST(ChannelLayout, AckHeaderThenText) {
  // The literal is split because "\0" followed directly by "0.1" would be read as the octal escape
  // \00 and lose a character.
  EXPECT_EQ(encodeAck(86, "0.1"), std::string("\x56\0\0\0\0\0\0\0" "0.1", 11));
}

TEST(ChannelLayout, RoundTrips) {
  static const struct {
    uint8_t id;
    const char* text;
  } cases[] = {{52, "SET:AREATAX:15"}, {77, "No missions available."}, {119, ""}, {255, "\xff\x01;|"}};
  for (const auto& c : cases) {
    auto payload = decodePayload(encodePayload(c.id, c.text));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->payloadID, c.id);
    EXPECT_EQ(payload->text, c.text);
    auto ack = decodeAck(encodeAck(c.id, c.text));
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->payloadID, c.id);
    EXPECT_EQ(ack->text, c.text);
  }
}

TEST(ChannelLayout, ShortMessagesDecodeToNothing) {
  EXPECT_FALSE(decodePayload(""));
  // Seven bytes are one short of the 8-byte acknowledgement header.
  EXPECT_FALSE(decodeAck(std::string(7, '\0')));
  EXPECT_FALSE(acknowledgedPayloadID(""));
}

TEST(ChannelLayout, AcknowledgedPayloadIsSignedFirstByte) {
  EXPECT_EQ(*acknowledgedPayloadID("\x35junk"), 53);
  // 0xfe reads as 254 - 256 = -2 here, while decodeAck above gives 255 back unsigned.
  EXPECT_EQ(*acknowledgedPayloadID("\xfe"), -2);
}

}  // namespace
