/*
 * Turns a WriteRecord into a flat string of bytes and back, and gives the typed access to its
 * values. encodeWriteRecord appends each field in a fixed order through the put functions and
 * ValueWriter; decodeWriteRecord takes them in the same order through a Reader and readValue, so a
 * change to one side needs the same change to the other. Numbers have a fixed width, texts carry
 * their length in front and values carry a type tag, so no separators are needed. The value
 * getters at the end throw when a record does not hold what its caller expects.
 */
#include "db/write_record.h"

#include <cstring>
#include <stdexcept>

#include "util/coding.h"

namespace {

// The type tags of the values, in the order of DbParam's alternatives.
enum class ValueTag : unsigned char { text = 0, int32 = 1, uint32 = 2, int64 = 3, real = 4 };

void putFixed16(std::string& out, uint16_t value) {
  unsigned char bytes[2];
  encodeFixed16(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void putFixed32(std::string& out, uint32_t value) {
  unsigned char bytes[4];
  encodeFixed32(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void putFixed64(std::string& out, uint64_t value) {
  unsigned char bytes[8];
  encodeFixed64(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The length goes first, as four bytes, so a text may hold any byte, zero included: "Bob" takes 7
// bytes, an empty text 4.
void putText(std::string& out, const std::string& text) {
  putFixed32(out, static_cast<uint32_t>(text.size()));
  out += text;
}

// Reads the fields of a record in order; any read past the end fails it.
class Reader {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // A failed read of a number leaves both the value and the position as they were.
  bool fixed16(uint16_t& value) {
    if (!has(2)) return false;
    value = decodeFixed16(at());
    pos_ += 2;
    return true;
  }
  bool fixed32(uint32_t& value) {
    if (!has(4)) return false;
    value = decodeFixed32(at());
    pos_ += 4;
    return true;
  }
  bool fixed64(uint64_t& value) {
    if (!has(8)) return false;
    value = decodeFixed64(at());
    pos_ += 8;
    return true;
  }
  bool byte(unsigned char& value) {
    if (!has(1)) return false;
    value = *at();
    pos_ += 1;
    return true;
  }
  // The length is checked against the bytes left before anything is copied. When that check fails
  // the position is already past the length, so the reader is of no further use and the caller
  // gives up.
  bool text(std::string& value) {
    uint32_t size = 0;
    if (!fixed32(size) || !has(size)) return false;
    value.assign(bytes_.data() + pos_, size);
    pos_ += size;
    return true;
  }
  bool done() const { return pos_ == bytes_.size(); }

 private:
  // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + count could for a
  // huge count. With 10 bytes and pos_ at 8, two more are there and four are not.
  bool has(std::size_t count) const { return bytes_.size() - pos_ >= count; }
  const unsigned char* at() const { return reinterpret_cast<const unsigned char*>(bytes_.data() + pos_); }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Has one overload for each alternative of DbParam; std::visit picks the one for the type held.
// Each writes its tag first, since readValue needs it to know how many bytes follow.
struct ValueWriter {
  std::string& out;
  void operator()(const std::string& value) const {
    out += static_cast<char>(ValueTag::text);
    putText(out, value);
  }
  void operator()(int32_t value) const {
    out += static_cast<char>(ValueTag::int32);
    putFixed32(out, static_cast<uint32_t>(value));
  }
  void operator()(uint32_t value) const {
    out += static_cast<char>(ValueTag::uint32);
    putFixed32(out, value);
  }
  void operator()(int64_t value) const {
    out += static_cast<char>(ValueTag::int64);
    putFixed64(out, static_cast<uint64_t>(value));
  }
  void operator()(double value) const {
    out += static_cast<char>(ValueTag::real);
    uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    // Copies the bit pattern, not the number, so that a double comes back exactly, fractions
    // included.
    std::memcpy(&bits, &value, sizeof bits);
    putFixed64(out, bits);
  }
};

// A tag that matches no case leaves the switch and fails, as does a value cut short.
bool readValue(Reader& in, DbParam& value) {
  unsigned char tag = 0;
  if (!in.byte(tag)) return false;
  switch (static_cast<ValueTag>(tag)) {
    case ValueTag::text: {
      std::string text;
      if (!in.text(text)) return false;
      value = std::move(text);
      return true;
    }
    case ValueTag::int32:
    case ValueTag::uint32: {
      uint32_t bits = 0;
      if (!in.fixed32(bits)) return false;
      // Both types take four bytes, so the tag alone tells them apart: the bits FFFFFFFF are -1 as
      // int32 and 4294967295 as uint32.
      if (static_cast<ValueTag>(tag) == ValueTag::int32)
        value = static_cast<int32_t>(bits);
      else
        value = bits;
      return true;
    }
    case ValueTag::int64:
    case ValueTag::real: {
      uint64_t bits = 0;
      if (!in.fixed64(bits)) return false;
      if (static_cast<ValueTag>(tag) == ValueTag::int64) {
        value = static_cast<int64_t>(bits);
      } else {
        double real;
        std::memcpy(&real, &bits, sizeof real);
        value = real;
      }
      return true;
    }
  }
  return false;
}

// The type must match exactly, with no conversion between the integer types: asking for an int64_t
// where an int32_t is held throws. The index is tested first, so values[index] is never reached
// out of range.
template <typename T>
const T& valueAs(const WriteRecord& record, std::size_t index) {
  if (index >= record.values.size() || !std::holds_alternative<T>(record.values[index]))
    throw std::invalid_argument(std::string("a record of ") + writeKindName(record.kind) + " without value " +
                                std::to_string(index));
  return std::get<T>(record.values[index]);
}

}  // namespace

// With empty texts and no values a record takes 46 bytes: 2 for the kind, 8 for the sequence, 16
// for four text lengths, 16 for credits and XP, 4 for the count. One int32 value adds 5.
std::string encodeWriteRecord(const WriteRecord& record) {
  std::string out;
  putFixed16(out, static_cast<uint16_t>(record.kind));
  putFixed64(out, record.sequence);
  putText(out, record.about.charfile);
  putText(out, record.about.charname);
  putFixed64(out, static_cast<uint64_t>(record.about.credits));
  putFixed64(out, static_cast<uint64_t>(record.about.xp));
  putText(out, record.about.payerCharfile);
  putText(out, record.about.payerName);
  putFixed32(out, static_cast<uint32_t>(record.values.size()));
  for (const DbParam& value : record.values) std::visit(ValueWriter{out}, value);
  return out;
}

std::optional<WriteRecord> decodeWriteRecord(std::string_view bytes) {
  Reader in(bytes);
  WriteRecord record;
  uint16_t kind = 0;
  uint64_t credits = 0, xp = 0;
  uint32_t count = 0;
  // The range is checked before the cast, so that 0 or a number above the last kind never becomes
  // a WriteKind.
  if (!in.fixed16(kind) || kind == 0 || kind > kLastWriteKind) return std::nullopt;
  record.kind = static_cast<WriteKind>(kind);
  if (!in.fixed64(record.sequence) || !in.text(record.about.charfile) || !in.text(record.about.charname) ||
      !in.fixed64(credits) || !in.fixed64(xp) || !in.text(record.about.payerCharfile) ||
      !in.text(record.about.payerName) || !in.fixed32(count))
    return std::nullopt;
  record.about.credits = static_cast<int64_t>(credits);
  record.about.xp = static_cast<int64_t>(xp);
  // Each value takes at least five bytes: a count beyond the bytes left is
  // no record, and is not reserved for.
  if (count > bytes.size()) return std::nullopt;
  // The count is at most the length of the whole input, which bounds this allocation; a count that
  // is still too high fails in the loop when the bytes run out.
  record.values.resize(count);
  for (DbParam& value : record.values)
    if (!readValue(in, value)) return std::nullopt;
  // Bytes left over mean that the input is not exactly one record.
  if (!in.done()) return std::nullopt;
  return record;
}

// Kinds may share a name, and namesOfWrites groups by it: a pveKill and a pvpDeath count as two of
// "a kill counter". The switch has no default; a number outside the cases gets the general name at
// the end.
const char* writeKindName(WriteKind kind) {
  switch (kind) {
    case WriteKind::pveKill:
    case WriteKind::pvpKill:
    case WriteKind::pvpDeath:
    case WriteKind::pveDeath:
      return "a kill counter";
    case WriteKind::xpGain:
      return "an XP gain";
    case WriteKind::xpLoss:
      return "an XP loss";
    case WriteKind::skillRow:
      return "a skill row";
    case WriteKind::skillPurchase:
      return "a skill purchase";
    case WriteKind::xpSet:
      return "an admin's XP change";
    case WriteKind::skillLevelSet:
      return "an admin's skill level";
    case WriteKind::bountyOrder:
      return "a bounty order";
    case WriteKind::bountyPayout:
      return "a bounty payout";
    case WriteKind::bountyCleared:
      return "a bounty cleared";
    case WriteKind::bountyClaim:
      return "a bounty claim";
    case WriteKind::bountyClaimPaid:
      return "a bounty claim paid";
    case WriteKind::progressNote:
      return "a note of a character's progress";
    case WriteKind::account:
      return "an account";
    case WriteKind::registrationPin:
      return "a registration PIN";
    case WriteKind::accountCharacters:
      return "an account's characters";
    case WriteKind::characterCredits:
      return "the characters' credits";
    case WriteKind::areaTax:
      return "an area tax";
    case WriteKind::ledgerLines:
      return "ledger lines";
    case WriteKind::tradeMission:
    case WriteKind::tradeMissionCleared:
      return "a stored trade mission";
    case WriteKind::pveMission:
    case WriteKind::pveMissionCleared:
      return "a stored PvE mission";
    case WriteKind::missionsDeleted:
      return "a stored mission removal";
    case WriteKind::characterDeleted:
      return "a character deletion";
  }
  return "a write";
}

// The reference points into the record, so it holds only while the record and its values stay
// unchanged.
const std::string& textValue(const WriteRecord& record, std::size_t index) {
  return valueAs<std::string>(record, index);
}
int32_t intValue(const WriteRecord& record, std::size_t index) {
  return valueAs<int32_t>(record, index);
}
int64_t int64Value(const WriteRecord& record, std::size_t index) {
  return valueAs<int64_t>(record, index);
}
uint32_t unsignedValue(const WriteRecord& record, std::size_t index) {
  return valueAs<uint32_t>(record, index);
}
