// Reading and writing the game's binary INI form.
#include "formats/bini.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace sim::bini {
namespace {

// Going from the highest byte down makes the last byte read the lowest, so 42 49 4E 49 gives
// 0x494E4942 whatever the host's byte order. The unsigned char cast keeps bytes from 0x80 up from
// sign-extending. Nothing is bounds-checked here: the caller must know that four bytes exist.
uint32_t readU32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
uint16_t readU16(std::string_view bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
void writeU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void writeU16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// The strings of a decoded file.
class StringTable {
 public:
  // Keeps a view, not a copy, so the file's bytes must outlive the table.
  explicit StringTable(std::string_view table) : table_(table) {}
  bool get(uint32_t offset, std::string& text) const {
    if (offset >= table_.size()) return false;
    // The search starts at the offset itself, so an offset into the middle of a text gives its
    // tail: offset 1 in "abc" gives "bc".
    std::size_t end = table_.find('\0', offset);
    if (end == std::string_view::npos) return false;
    text.assign(table_.substr(offset, end - offset));
    return true;
  }

 private:
  std::string_view table_;
};

// The strings of a file being written, each stored once.
class StringWriter {
 public:
  uint32_t add(const std::string& text) {
    // The table's size before the append is the new text's offset. For a text already present
    // try_emplace keeps the old offset and the table does not grow: adding "a", "bc", "a" returns
    // 0, 2, 0.
    auto [it, inserted] = offsets_.try_emplace(text, static_cast<uint32_t>(table_.size()));
    if (inserted) {
      table_ += text;
      table_ += '\0';
    }
    return it->second;
  }
  const std::string& table() const { return table_; }

 private:
  std::unordered_map<std::string, uint32_t> offsets_;
  std::string table_;
};

// An optional minus and at least one digit; a lone "-" fails because the index already equals the
// size. A leading plus is refused.
bool isDecimalInteger(std::string_view text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Digits may be missing on one side of the point, so "-.5" and "5." pass, while ".", "1.2.3" and
// "1e5" do not.
bool isDecimalWithPoint(std::string_view text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '.')
      ++points;
    else if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else
      return false;
  }
  return points == 1 && digits > 0;
}

}  // namespace

bool isBinary(std::string_view bytes) {
  return bytes.size() >= 4 && readU32(bytes, 0) == kMagic;
}

bool decode(std::string_view bytes, ini::Document& document) {
  document.clear();
  if (bytes.size() < kHeaderSize || readU32(bytes, 0) != kMagic || readU32(bytes, 4) != kVersion)
    return false;
  uint32_t tableOffset = readU32(bytes, 8);
  // An offset equal to the file size is allowed and gives an empty table, in which each lookup
  // fails. The lower bound keeps the records from starting inside the header.
  if (tableOffset < kHeaderSize || tableOffset > bytes.size()) return false;
  StringTable strings(bytes.substr(tableOffset));
  std::string_view records = bytes.substr(0, tableOffset);

  std::size_t at = kHeaderSize;
  while (at < records.size()) {
    // `at` never passes the end of the records, because each advance follows a check of the bytes
    // left; the subtraction therefore cannot wrap.
    if (records.size() - at < kSectionHeaderSize) return false;
    ini::Section section;
    if (!strings.get(readU16(records, at), section.name)) return false;
    uint16_t entryCount = readU16(records, at + 2);
    at += kSectionHeaderSize;
    section.entries.reserve(entryCount);
    for (uint16_t e = 0; e < entryCount; ++e) {
      if (records.size() - at < kEntryHeaderSize) return false;
      ini::Entry entry;
      if (!strings.get(readU16(records, at), entry.name)) return false;
      uint8_t valueCount = static_cast<uint8_t>(records[at + 2]);
      at += kEntryHeaderSize;
      // One check covers the whole run of values, so the loop below reads without further tests;
      // three values need 15 bytes.
      if (records.size() - at < std::size_t{valueCount} * kValueSize) return false;
      for (uint8_t v = 0; v < valueCount; ++v, at += kValueSize) {
        ini::Value value;
        uint32_t data = readU32(records, at + 1);
        switch (static_cast<uint8_t>(records[at])) {
          case kInt:
            value.kind = ini::Value::Kind::Int;
            value.number = static_cast<int32_t>(data);
            value.text = ini::decimalText(value.number);
            break;
          case kFloat:
            value.kind = ini::Value::Kind::Float;
            value.real = std::bit_cast<float>(data);
            value.text = ini::decimalText(value.real);
            break;
          case kString:
            // The kind stays at its default, Text.
            if (!strings.get(data, value.text)) return false;
            break;
          default:
            return false;
        }
        // The binary form does not keep the text after "=", so it is rebuilt from the values: 1
        // and 2.5 give "1, 2.5".
        if (v > 0) entry.rawValue += ", ";
        entry.rawValue += value.text;
        entry.values.push_back(std::move(value));
      }
      section.entries.push_back(std::move(entry));
    }
    document.push_back(std::move(section));
  }
  return true;
}

// Works on a copy and changes only the kind and the number, so `text` keeps its spelling. Values
// that already have a numeric kind pass through unchanged.
ini::Value storedValue(const ini::Value& value) {
  if (value.kind != ini::Value::Kind::Text) return value;
  ini::Value stored = value;
  const std::string& text = value.text;
  if (isDecimalInteger(text)) {
    int32_t number = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // An integer outside the int32 range, such as 3000000000, makes from_chars report an error,
    // and the value then stays a string.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
      stored.kind = ini::Value::Kind::Int;
      stored.number = number;
    }
  } else if (isDecimalWithPoint(text)) {
    float real = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), real);
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
      stored.kind = ini::Value::Kind::Float;
      stored.real = real;
    }
  }
  return stored;
}

std::string encode(const ini::Document& document) {
  // Names first: their offsets are 16-bit, so they must lie at the start of the table.
  StringWriter strings;
  for (const ini::Section& section : document) {
    strings.add(section.name);
    for (const ini::Entry& entry : section.entries) strings.add(entry.name);
  }
  // The size counts the last name's zero byte, so a table of exactly 0x10000 bytes still has all
  // its names starting below 0xFFFF.
  if (strings.table().size() > 0x10000) throw std::length_error("BINI: names do not fit 16-bit offsets");

  auto nameOffset = [&](const std::string& name) {
    // The pass above has already added each name, so this only looks up its offset and leaves the
    // table as it is.
    uint32_t offset = strings.add(name);
    if (offset > 0xFFFF) throw std::length_error("BINI: name offset out of range");
    return static_cast<uint16_t>(offset);
  };

  std::string records;
  for (const ini::Section& section : document) {
    if (section.entries.size() > 0xFFFF) throw std::length_error("BINI: too many entries in a section");
    writeU16(records, nameOffset(section.name));
    writeU16(records, static_cast<uint16_t>(section.entries.size()));
    for (const ini::Entry& entry : section.entries) {
      if (entry.values.size() > 0xFF) throw std::length_error("BINI: too many values on a line");
      writeU16(records, nameOffset(entry.name));
      records += static_cast<char>(entry.values.size());
      for (const ini::Value& original : entry.values) {
        ini::Value value = storedValue(original);
        switch (value.kind) {
          case ini::Value::Kind::Int:
            records += static_cast<char>(kInt);
            writeU32(records, static_cast<uint32_t>(value.number));
            break;
          case ini::Value::Kind::Float:
            records += static_cast<char>(kFloat);
            writeU32(records, std::bit_cast<uint32_t>(value.real));
            break;
          case ini::Value::Kind::Text:
            records += static_cast<char>(kString);
            // These offsets have 32 bits, so value texts may lie beyond the names. A value equal
            // to a name or to an earlier value shares its offset.
            writeU32(records, strings.add(value.text));
            break;
        }
      }
    }
  }

  // The header comes last because it needs the length of the records. One section with one entry
  // of one value puts the table at 12 + 4 + 3 + 5 = 24.
  std::string out;
  writeU32(out, kMagic);
  writeU32(out, kVersion);
  writeU32(out, static_cast<uint32_t>(kHeaderSize + records.size()));
  out += records;
  out += strings.table();
  return out;
}

}  // namespace sim::bini
