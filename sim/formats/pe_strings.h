// The string tables (RT_STRING resources) of a PE library file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sim::pe {

// Offsets and values of the PE format that the reader uses.
inline constexpr uint16_t kDosMagic = 0x5A4D;          // "MZ"
inline constexpr std::size_t kDosLfanewOffset = 0x3C;  // offset of the PE header
inline constexpr uint32_t kPeSignature = 0x00004550;   // "PE\0\0"
inline constexpr std::size_t kCoffHeaderSize = 20;
inline constexpr uint16_t kOptionalMagic32 = 0x10B;
inline constexpr uint16_t kOptionalMagic64 = 0x20B;
inline constexpr std::size_t kDataDirectoriesOffset32 = 96;
inline constexpr std::size_t kDataDirectoriesOffset64 = 112;
inline constexpr std::size_t kResourceDirectoryIndex = 2;
inline constexpr std::size_t kSectionHeaderSize = 40;
inline constexpr std::size_t kResourceDirectorySize = 16;
inline constexpr std::size_t kResourceEntrySize = 8;
inline constexpr uint32_t kSubdirectoryFlag = 0x80000000;
inline constexpr uint32_t kStringResourceType = 6;  // RT_STRING
inline constexpr unsigned kStringsPerBlock = 16;

// The string tables of one library: block ID → the block's bytes.
class StringTables {
 public:
  // Parses a PE file; false when it is not one or its resources are
  // malformed. Every offset is bounds-checked.
  bool parse(std::string_view file);
  // String `number` as UTF-16 code units; empty when it does not exist.
  std::u16string string(uint32_t number) const;

 private:
  std::map<uint32_t, std::string> blocks_;  // of the first language of each block
};

// UTF-16 code units as wide characters (32-bit here); a lone surrogate
// becomes U+FFFD.
std::wstring toWide(const std::u16string& text);

}  // namespace sim::pe
