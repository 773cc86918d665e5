// The game's binary INI form ("BINI"). All numbers little-endian:
//   header   u32 magic "BINI", u32 version 1, u32 offset of the string table
//   sections from byte 12 up to the string table, each
//              u16 name offset, u16 entry count, then the entries:
//   entry    u16 name offset, u8 value count, then the values:
//   value    u8 type (1 int32, 2 float32, 3 string), 4 data bytes
//            (a string value holds a u32 offset into the string table)
//   strings  NUL-terminated Windows-1252 texts; offsets count from the table's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/ini_document.h"

namespace sim::bini {

inline constexpr uint32_t kMagic = 0x494E4942;  // the bytes "BINI"
inline constexpr uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kSectionHeaderSize = 4;
inline constexpr std::size_t kEntryHeaderSize = 3;
inline constexpr std::size_t kValueSize = 5;

enum ValueType : uint8_t { kInt = 1, kFloat = 2, kString = 3 };

// True when the bytes start with the magic.
bool isBinary(std::string_view bytes);

// Decodes a whole file; false (and `document` unspecified) when it is
// malformed: a bad header, a record past its end, an offset outside the
// string table, a string without its terminating zero or an unknown type.
bool decode(std::string_view bytes, ini::Document& document);

// Encodes a document. Text values become int32 when they are a plain decimal
// integer in range, float32 when they are a decimal with a point, and strings
// otherwise (see storedValue). Throws std::length_error when a count or an
// offset does not fit its field.
std::string encode(const ini::Document& document);

// The typed value the encoder stores for a text value.
ini::Value storedValue(const ini::Value& value);

}  // namespace sim::bini
