// CRC-32C (Castagnoli, reflected polynomial 0x82F63B78, as iSCSI and leveldb
// use it), computed with a table of 256 entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The CRC-32C of `crc`'s bytes followed by `bytes`: extending the CRC of a
// first part by a second gives the CRC of both together; 0 is the CRC of no
// bytes. CRC-32C("123456789") is 0xE3069283.
uint32_t crc32cExtend(uint32_t crc, const void* bytes, std::size_t size);

// The CRC-32C of `bytes`.
inline uint32_t crc32c(std::string_view bytes) {
  return crc32cExtend(0, bytes.data(), bytes.size());
}
