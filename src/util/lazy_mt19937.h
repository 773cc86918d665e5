// A Mersenne Twister that gives exactly the outputs of std::mt19937 for the
// same seed, but computes its state only as far as the draws reach: the seeding
// recurrence up to the words the next twist reads, and the twist one word per
// draw. A generator seeded for a handful of draws does a few hundred steps of
// seeding instead of seeding and twisting all 624 words at the first draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

class LazyMt19937 {
 public:
  // The standard engine's type, so that distributions and std::shuffle take
  // the same paths and draw the same number of values from either engine.
  using result_type = std::mt19937::result_type;

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }

  // Seeded as std::mt19937(seed) is (only the low 32 bits count).
  explicit LazyMt19937(result_type seed = std::mt19937::default_seed) {
    words_[0] = static_cast<uint32_t>(seed);
  }

  // The next output, equal to the standard engine's.
  result_type operator()() {
    if (next_ == kWords) next_ = 0;
    twistNext();
    uint32_t z = words_[next_++];
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    z ^= z >> 18;
    return z;
  }

  // Skips `count` outputs, as std::mt19937::discard does.
  void discard(unsigned long long count) {
    for (; count > 0; --count) {
      if (next_ == kWords) next_ = 0;
      twistNext();
      ++next_;
    }
  }

 private:
  static constexpr std::size_t kWords = 624;
  static constexpr std::size_t kShift = 397;

  // Replaces word next_ by its twisted value. In place and in order, as the
  // standard engine twists: words below next_ already hold the new block.
  void twistNext() {
    const std::size_t k = next_;
    if (seeded_ < kWords) seedThrough(k + kShift + 1 < kWords ? k + kShift + 1 : kWords);
    const uint32_t y = (words_[k] & 0x80000000u) | (words_[k + 1 == kWords ? 0 : k + 1] & 0x7fffffffu);
    const std::size_t far = k + kShift < kWords ? k + kShift : k + kShift - kWords;
    words_[k] = words_[far] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
  }

  // Computes the seeding recurrence's words up to (not including) `end`.
  void seedThrough(std::size_t end) {
    for (; seeded_ < end; ++seeded_) {
      const uint32_t previous = words_[seeded_ - 1];
      words_[seeded_] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(seeded_);
    }
  }

  std::array<uint32_t, kWords> words_{};  // words below seeded_ hold the state
  std::size_t seeded_ = 1;                // words of the seeding recurrence computed
  std::size_t next_ = 0;                  // the next word to twist and give out
};
