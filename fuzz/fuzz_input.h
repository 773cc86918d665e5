// Reading a fuzzer's input as a stream of small fields; every read past the
// end gives zeros or nothing, so any input is a valid program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  // One byte; 0 at the end.
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Up to `count` bytes, fewer at the end.
  std::string bytes(std::size_t count) {
    const std::size_t n = count < size_ - at_ ? count : size_ - at_;
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }
  // A length byte, then that many bytes.
  std::string sizedBytes() { return bytes(byte()); }
  // Everything that is left.
  std::string rest() { return bytes(size_ - at_); }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
