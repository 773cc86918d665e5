// Little-endian fields of the byte layouts the plugin writes and reads (the
// best-path block, the personality record, the store's write records, the
// journal's frames): each encode writes exactly the bytes its decode reads
// back, whatever the byte order of the machine.
#pragma once

#include <cstdint>
#include <cstring>

// Writes `value` into dst[0..1], low byte first.
inline void encodeFixed16(unsigned char* dst, uint16_t value) {
  dst[0] = static_cast<unsigned char>(value);
  dst[1] = static_cast<unsigned char>(value >> 8);
}

// Writes `value` into dst[0..3], low byte first.
inline void encodeFixed32(unsigned char* dst, uint32_t value) {
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Writes `value` into dst[0..7], low byte first.
inline void encodeFixed64(unsigned char* dst, uint64_t value) {
  for (int i = 0; i < 8; ++i) dst[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Writes the IEEE-754 bits of `value` into dst[0..3], low byte first.
inline void encodeFloat32(unsigned char* dst, float value) {
  static_assert(sizeof(float) == sizeof(uint32_t));
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  encodeFixed32(dst, bits);
}

// The value encodeFixed16 wrote at src[0..1].
inline uint16_t decodeFixed16(const unsigned char* src) {
  return static_cast<uint16_t>(src[0] | (src[1] << 8));
}

// The value encodeFixed32 wrote at src[0..3].
inline uint32_t decodeFixed32(const unsigned char* src) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(src[i]) << (8 * i);
  return value;
}

// The value encodeFixed64 wrote at src[0..7].
inline uint64_t decodeFixed64(const unsigned char* src) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(src[i]) << (8 * i);
  return value;
}

// The value encodeFloat32 wrote at src[0..3], bit for bit.
inline float decodeFloat32(const unsigned char* src) {
  const uint32_t bits = decodeFixed32(src);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
