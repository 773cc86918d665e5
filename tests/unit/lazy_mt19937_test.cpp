// The lazy Mersenne Twister against std::mt19937: the same outputs for the
// same seed, raw and through every kind of draw mission generation makes,
// across the block boundaries of its lazy twist.
#include "util/lazy_mt19937.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

static_assert(std::uniform_random_bit_generator<LazyMt19937>);
static_assert(std::same_as<LazyMt19937::result_type, std::mt19937::result_type>);
static_assert(LazyMt19937::min() == std::mt19937::min() && LazyMt19937::max() == std::mt19937::max());

namespace {

// The seeds every case runs with: the edges of 32 bits, the standard default,
// values with bits above 32 (which the engines drop), and a spread of others.
std::vector<std::mt19937::result_type> seeds() {
  std::vector<std::mt19937::result_type> all = {0, 1, 2, 5489, 0x7fffffff, 0x80000000, 0xffffffff};
  if constexpr (sizeof(std::mt19937::result_type) > 4) all.push_back(0x1234567800000001ull);
  std::mt19937 spread(20260101);
  for (int i = 0; i < 40; ++i) all.push_back(spread());
  return all;
}

// One way of drawing from an engine, written once for both engine types.
struct Draw {
  const char* what;
  std::function<std::vector<uint64_t>(std::mt19937&)> standard;
  std::function<std::vector<uint64_t>(LazyMt19937&)> lazy;
};

// A draw written once, as a generic lambda, for both engines.
template <class F>
Draw both(const char* what, F f) {
  return {what, f, f};
}

// `count` raw outputs after skipping `skipped` with discard().
Draw raw(const char* what, unsigned long long skipped, int count) {
  return both(what, [=](auto& g) {
    std::vector<uint64_t> out;
    if (skipped > 0) g.discard(skipped);
    for (int i = 0; i < count; ++i) out.push_back(g());
    return out;
  });
}

const std::vector<Draw>& draws() {
  static const std::vector<Draw> all = {
      raw("one output", 0, 1),
      raw("up to the last word twisted from old words only", 0, 227),
      raw("the first word twisted from a new one", 0, 228),
      raw("one block", 0, 624),
      raw("into the second block", 0, 625),
      raw("several blocks", 0, 2000),
      raw("after discarding within the first block", 100, 300),
      raw("after discarding the whole first block", 624, 10),
      raw("after discarding across blocks", 1500, 700),
      raw("discarding nothing", 0, 3),
      both("uniform whole numbers of small and wide ranges",
           [](auto& g) {
             std::vector<uint64_t> out;
             for (int i = 0; i < 400; ++i) {
               out.push_back(static_cast<uint64_t>(std::uniform_int_distribution<int>(0, 4)(g)));
               out.push_back(static_cast<uint64_t>(std::uniform_int_distribution<int>(50, 1000)(g)));
               out.push_back(static_cast<uint64_t>(std::uniform_int_distribution<int>(1, 10)(g)));
               out.push_back(std::uniform_int_distribution<std::size_t>(i % 7, 12)(g));
               out.push_back(std::uniform_int_distribution<uint64_t>(0, ~uint64_t{0})(g));
               out.push_back(static_cast<uint64_t>(
                   std::uniform_int_distribution<int64_t>(-(int64_t{1} << 40), int64_t{1} << 40)(g)));
             }
             return out;
           }),
      both("weighted choices",
           [](auto& g) {
             std::vector<uint64_t> out;
             std::discrete_distribution<std::size_t> a({50, 20, 20, 10});
             std::discrete_distribution<std::size_t> b({30, 25, 25, 10, 10});
             for (int i = 0; i < 500; ++i) {
               out.push_back(a(g));
               out.push_back(b(g));
             }
             return out;
           }),
      both("reals",
           [](auto& g) {
             std::vector<uint64_t> out;
             std::uniform_real_distribution<double> real(-3.0, 7.0);
             for (int i = 0; i < 400; ++i) {
               out.push_back(static_cast<uint64_t>((real(g) + 3.0) * 1e9));
               out.push_back(static_cast<uint64_t>(std::generate_canonical<double, 53>(g) * 1e15));
               out.push_back(static_cast<uint64_t>(std::generate_canonical<float, 24>(g) * 1e7));
             }
             return out;
           }),
      both("shuffles of short and long lists",
           [](auto& g) {
             std::vector<uint64_t> out;
             for (std::size_t n : {2u, 5u, 9u, 40u, 700u}) {
               std::vector<uint64_t> items(n);
               std::iota(items.begin(), items.end(), 0);
               std::shuffle(items.begin(), items.end(), g);
               out.insert(out.end(), items.begin(), items.end());
             }
             return out;
           }),
  };
  return all;
}

}  // namespace

TEST(LazyMt19937, GivesTheStandardEnginesSequence) {
  for (const Draw& draw : draws()) {
    for (const auto seed : seeds()) {
      std::mt19937 standard(seed);
      LazyMt19937 lazy(seed);
      ASSERT_EQ(draw.lazy(lazy), draw.standard(standard)) << draw.what << ", seed " << seed;
      // The draw took as many outputs from either engine: the next ones agree.
      for (int i = 0; i < 700; ++i)
        ASSERT_EQ(lazy(), standard()) << draw.what << ", seed " << seed << ", output " << i << " after it";
    }
  }
}

TEST(LazyMt19937, DefaultSeedAndCopiesBehaveAsTheStandardEngine) {
  std::mt19937 standard;
  LazyMt19937 lazy;
  for (int i = 0; i < 300; ++i) ASSERT_EQ(lazy(), standard()) << "output " << i;
  // A copy made mid-block continues where the original stands, independently.
  LazyMt19937 copy = lazy;
  std::mt19937 standardCopy = standard;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(lazy(), standard()) << "original, output " << i;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(copy(), standardCopy()) << "copy, output " << i;
}
