// The byte layout of a store write: every record reads back as it was
// written, its bytes are fixed, and bytes that are no whole record are
// refused rather than read past their end.
#include "db/write_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out += static_cast<char>(value);
  return out;
}

const WriteRecord kRecords[] = {
    {WriteKind::pveKill, {std::string("pilot01")}, aboutCharacter("pilot01"), UINT64_MAX},
    {WriteKind::xpGain,
     {std::string("j\xC3\xA4ger'\\"), int32_t{-7}},
     aboutCharacter("j\xC3\xA4ger'\\", "J\xC3\xA4ger", 0, -7)},
    {WriteKind::bountyOrder,
     {std::string("f1"), std::numeric_limits<int64_t>::min(), std::string("Name\nwith line end")},
     {"f1", "Name", std::numeric_limits<int64_t>::max(), 0, "payer", "Payer"}},
    {WriteKind::areaTax,
     {std::numeric_limits<uint32_t>::max(), std::string(), std::string("-12")},
     WriteAbout{}},
    {WriteKind::pveMission,
     {std::string("f"), -0.0, 1e300, std::numeric_limits<double>::denorm_min(), int32_t{0}},
     aboutCharacter("f")},
    {WriteKind::ledgerLines, {std::string("with\0nul", 8)}, WriteAbout{}},
    {WriteKind::missionsDeleted, {}, WriteAbout{}},
};

TEST(WriteRecord, EveryRecordReadsBackAsItWasWritten) {
  for (const WriteRecord& record : kRecords) {
    SCOPED_TRACE(writeKindName(record.kind));
    const std::optional<WriteRecord> decoded = decodeWriteRecord(encodeWriteRecord(record));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, record);
  }
  // A NaN is kept bit for bit (it never compares equal to itself).
  const double nan = std::nan("0x5");
  const WriteRecord withNan{WriteKind::pveMission, {nan}, WriteAbout{}};
  const std::optional<WriteRecord> decoded = decodeWriteRecord(encodeWriteRecord(withNan));
  ASSERT_TRUE(decoded.has_value());
  const double read = std::get<double>(decoded->values.at(0));
  EXPECT_EQ(std::memcmp(&read, &nan, sizeof nan), 0);
}

TEST(WriteRecord, TheBytesAreLittleEndianAndTagged) {
  const WriteRecord record{
      WriteKind::xpGain, {std::string("ab"), int32_t{-2}}, aboutCharacter("ab", "", 0, 3), 0x0102};
  // clang-format off
  EXPECT_EQ(encodeWriteRecord(record), bytes({
      5, 0,                        // kind
      2, 1, 0, 0, 0, 0, 0, 0,      // sequence
      2, 0, 0, 0, 'a', 'b',        // charfile
      0, 0, 0, 0,                  // charname
      0, 0, 0, 0, 0, 0, 0, 0,      // credits
      3, 0, 0, 0, 0, 0, 0, 0,      // xp
      0, 0, 0, 0,                  // payer's file
      0, 0, 0, 0,                  // payer's name
      2, 0, 0, 0,                  // two values
      0, 2, 0, 0, 0, 'a', 'b',     // text
      1, 0xFE, 0xFF, 0xFF, 0xFF,   // int32
  }));
  // clang-format on
}

TEST(WriteRecord, BytesThatAreNoWholeRecordAreRefused) {
  const std::string whole = encodeWriteRecord(kRecords[2]);
  // Cut short anywhere, or with a byte left over.
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(decodeWriteRecord(whole.substr(0, size))) << size;
  EXPECT_FALSE(decodeWriteRecord(whole + '\0'));

  // A record of no values, then changed: its last four bytes are the count.
  const std::string empty = encodeWriteRecord({WriteKind::pveKill, {}, WriteAbout{}});
  const std::string head = empty.substr(0, empty.size() - 4);
  const auto withKind = [&](int kind) { return bytes({kind, 0}) + empty.substr(2); };
  const std::string oneValue = head + bytes({1, 0, 0, 0});
  static const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"kind 0", withKind(0)},
      {"a kind past the last", withKind(kLastWriteKind + 1)},
      {"an unknown value type", oneValue + bytes({9, 0, 0, 0, 0})},
      {"more values than bytes", head + bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"a text longer than the bytes", bytes({1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeWriteRecord(c.bytes)) << c.what;
  // The same bytes with a known kind and type decode: the cases above fail
  // for the reason they name.
  EXPECT_TRUE(decodeWriteRecord(withKind(kLastWriteKind)));
  EXPECT_TRUE(decodeWriteRecord(oneValue + bytes({1, 0, 0, 0, 0})));
}

TEST(WriteRecord, AValueOfAnotherTypeIsAnError) {
  const WriteRecord record{WriteKind::xpGain, {std::string("f"), int32_t{5}}, aboutCharacter("f")};
  EXPECT_EQ(textValue(record, 0), "f");
  EXPECT_EQ(intValue(record, 1), 5);
  EXPECT_THROW(intValue(record, 0), std::invalid_argument);
  EXPECT_THROW(int64Value(record, 1), std::invalid_argument);
  EXPECT_THROW(textValue(record, 2), std::invalid_argument);
}

}  // namespace
