// Reading RT_STRING blocks from the resource directory of a PE file.
#include "formats/pe_strings.h"

#include <optional>
#include <vector>

namespace sim::pe {
namespace {

class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  // Subtracting instead of adding keeps huge offsets from wrapping. With 10 bytes, offset 8 and
  // count 2 pass, count 3 fails. The u16 and u32 readers do not check, so callers must ask here
  // first.
  bool has(std::size_t offset, std::size_t count) const {
    return offset <= data_.size() && count <= data_.size() - offset;
  }
  uint16_t u16(std::size_t at) const { return static_cast<uint16_t>(byte(at) | (byte(at + 1) << 8)); }
  uint32_t u32(std::size_t at) const {
    return static_cast<uint32_t>(byte(at)) | (static_cast<uint32_t>(byte(at + 1)) << 8) |
           (static_cast<uint32_t>(byte(at + 2)) << 16) | (static_cast<uint32_t>(byte(at + 3)) << 24);
  }
  std::string_view slice(std::size_t offset, std::size_t count) const { return data_.substr(offset, count); }

 private:
  unsigned byte(std::size_t at) const { return static_cast<unsigned char>(data_[at]); }
  std::string_view data_;
};

struct SectionRange {
  uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// Maps an image address (RVA) of `count` bytes to a file offset.
std::optional<std::size_t> fileOffset(const std::vector<SectionRange>& sections, uint32_t rva,
                                      uint32_t count) {
  for (const SectionRange& s : sections) {
    uint64_t size = std::max(s.virtualSize, s.rawSize);
    // The sum is taken in 64 bits so that a large count cannot wrap past the size. For a section
    // at RVA 0x1000 with raw offset 0x400, RVA 0x1010 maps to file offset 0x410.
    if (rva >= s.virtualAddress && uint64_t{rva} - s.virtualAddress + count <= size) {
      uint64_t inSection = rva - s.virtualAddress;
      if (inSection + count > s.rawSize) return std::nullopt;  // not backed by file data
      return s.rawOffset + inSection;
    }
  }
  return std::nullopt;
}

struct DirectoryEntry {
  uint32_t id;
  uint32_t target;  // offset from the resource directory's start
  bool subdirectory;
};

// The ID entries of the resource directory at `offset` (named entries skipped).
std::optional<std::vector<DirectoryEntry>> readDirectory(const Bytes& bytes, std::size_t base,
                                                         std::size_t limit, uint32_t offset) {
  // `offset` counts from the resource directory's start and `limit` is the usable size of that
  // directory, so a directory must fit both the file and the limit.
  if (offset > limit || !bytes.has(base + offset, kResourceDirectorySize) ||
      offset + kResourceDirectorySize > limit)
    return std::nullopt;
  std::size_t at = base + offset;
  // Named entries come before the ID entries, so the loop below starts at `named`, but the bounds
  // check has to cover both groups.
  uint32_t named = bytes.u16(at + 12), ids = bytes.u16(at + 14);
  std::size_t first = at + kResourceDirectorySize;
  std::size_t total = std::size_t{named} + ids;
  if (!bytes.has(first, total * kResourceEntrySize) ||
      offset + kResourceDirectorySize + total * kResourceEntrySize > limit)
    return std::nullopt;
  std::vector<DirectoryEntry> entries;
  for (std::size_t i = named; i < total; ++i) {
    std::size_t e = first + i * kResourceEntrySize;
    uint32_t target = bytes.u32(e + 4);
    // The top bit tells a further directory from a data entry and is removed from the offset:
    // 0x80000018 means a subdirectory at 0x18.
    entries.push_back({bytes.u32(e), target & ~kSubdirectoryFlag, (target & kSubdirectoryFlag) != 0});
  }
  return entries;
}

}  // namespace

// Goes from the DOS header through the PE, COFF and optional headers to the section table, then
// down the resource tree by type, block ID and language. Each step checks its range before
// reading, as the offsets come from the file itself.
bool StringTables::parse(std::string_view file) {
  blocks_.clear();
  Bytes bytes(file);
  if (!bytes.has(0, kDosLfanewOffset + 4) || bytes.u16(0) != kDosMagic) return false;
  std::size_t pe = bytes.u32(kDosLfanewOffset);
  if (!bytes.has(pe, 4 + kCoffHeaderSize) || bytes.u32(pe) != kPeSignature) return false;
  std::size_t coff = pe + 4;
  uint16_t sectionCount = bytes.u16(coff + 2);
  uint16_t optionalSize = bytes.u16(coff + 16);
  std::size_t optional = coff + kCoffHeaderSize;
  if (!bytes.has(optional, optionalSize) || optionalSize < 2) return false;

  uint16_t magic = bytes.u16(optional);
  // Zero marks an unknown magic, which the next test refuses.
  std::size_t directories = magic == kOptionalMagic32   ? kDataDirectoriesOffset32
                            : magic == kOptionalMagic64 ? kDataDirectoriesOffset64
                                                        : 0;
  if (directories == 0 || optionalSize < directories) return false;
  // The directory count is the 32-bit field just before the first directory, at 92 or 108. Each
  // directory takes 8 bytes, so the resource entry of a 32-bit file is at 96 + 2 * 8 = 112.
  std::size_t directoryCount = bytes.u32(optional + directories - 4);
  std::size_t resourceEntry = optional + directories + kResourceDirectoryIndex * 8;
  if (directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > optional + optionalSize) {
    return true;  // a library without resources has no strings
  }
  uint32_t resourceRva = bytes.u32(resourceEntry);
  uint32_t resourceSize = bytes.u32(resourceEntry + 4);
  if (resourceRva == 0 || resourceSize == 0) return true;

  std::vector<SectionRange> sections;
  std::size_t table = optional + optionalSize;
  if (!bytes.has(table, std::size_t{sectionCount} * kSectionHeaderSize)) return false;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    std::size_t s = table + i * kSectionHeaderSize;
    // The header stores virtual size, address, raw size and raw offset at 8, 12, 16 and 20; the
    // reads are reordered to match SectionRange's fields.
    sections.push_back({bytes.u32(s + 12), bytes.u32(s + 8), bytes.u32(s + 20), bytes.u32(s + 16)});
  }
  // Section data that the file does not hold is cut to what it holds.
  for (SectionRange& s : sections) {
    if (s.rawOffset > file.size())
      s.rawSize = 0;
    else if (s.rawSize > file.size() - s.rawOffset)
      s.rawSize = static_cast<uint32_t>(file.size() - s.rawOffset);
  }

  // The resource directory may claim more than its section holds; use what is there.
  std::optional<std::size_t> base;
  // Tried in full first, then halved until the range is backed by file data or is down to 16 bytes
  // or less. The resulting value bounds all directory offsets below.
  uint32_t limit = resourceSize;
  while (!(base = fileOffset(sections, resourceRva, limit)) && limit > kResourceDirectorySize) limit /= 2;
  if (!base) return false;

  auto types = readDirectory(bytes, *base, limit, 0);
  if (!types) return false;
  for (const DirectoryEntry& type : *types) {
    if (type.id != kStringResourceType || !type.subdirectory) continue;
    auto names = readDirectory(bytes, *base, limit, type.target);
    if (!names) return false;
    for (const DirectoryEntry& block : *names) {
      // For a repeated block ID the first block stored wins.
      if (!block.subdirectory || blocks_.count(block.id)) continue;
      auto languages = readDirectory(bytes, *base, limit, block.target);
      // From here on a bad block is skipped and the others are still read, whereas a bad directory
      // at the two levels above fails the whole parse.
      if (!languages || languages->empty() || (*languages)[0].subdirectory) continue;
      uint32_t dataEntry = (*languages)[0].target;
      if (dataEntry > limit || limit - dataEntry < 16 || !bytes.has(*base + dataEntry, 16)) continue;
      // Unlike the directory offsets, the data address is an RVA, so it has to go through the
      // section table again.
      uint32_t dataRva = bytes.u32(*base + dataEntry);
      uint32_t dataSize = bytes.u32(*base + dataEntry + 4);
      auto data = fileOffset(sections, dataRva, dataSize);
      if (!data) continue;
      // The block is copied, so the file's bytes need not outlive the parse.
      blocks_.emplace(block.id, std::string(bytes.slice(*data, dataSize)));
    }
  }
  return true;
}

// Blocks are numbered from 1 and hold 16 strings each: string 35 is in block (35 >> 4) + 1 = 3, at
// index 35 & 15 = 3.
std::u16string StringTables::string(uint32_t number) const {
  auto it = blocks_.find((number >> 4) + 1);
  if (it == blocks_.end()) return {};
  Bytes block(it->second);
  std::size_t at = 0;
  // A block has no index, only a 16-bit length in code units before each string, so the earlier
  // strings must be stepped over one by one.
  for (unsigned i = 0; i < kStringsPerBlock; ++i) {
    if (!block.has(at, 2)) return {};
    std::size_t length = block.u16(at);
    at += 2;
    if (!block.has(at, length * 2)) return {};
    if (i == (number & (kStringsPerBlock - 1))) {
      std::u16string text(length, u'\0');
      for (std::size_t c = 0; c < length; ++c) text[c] = static_cast<char16_t>(block.u16(at + 2 * c));
      return text;
    }
    at += length * 2;
  }
  return {};
}

std::wstring toWide(const std::u16string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of `i` consumes the low
      // half, which would otherwise count as a lone surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      if constexpr (sizeof(wchar_t) == 2) {
        // A 16-bit wchar_t holds the pair as it is.
        wide += static_cast<wchar_t>(text[i - 1]);
        wide += static_cast<wchar_t>(text[i]);
        continue;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    wide += static_cast<wchar_t>(c);
  }
  return wide;
}

}  // namespace sim::pe
