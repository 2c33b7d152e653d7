// The world's random ranges draw the same numbers everywhere; on the desktop (GCC's library) they are the
// numbers its own distributions give, which every seeded run, test and recorded script was made with.
#include "engine/runtime/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct IntRange {
  int from, to;
};
struct RealRange {
  float from, to;
};

const std::vector<IntRange> kIntRanges = {{0, 5}, {-1000, 999}, {3, 3}, {1, 100}, {INT_MIN, INT_MAX}, {0, 1}, {-7, -2}};
const std::vector<RealRange> kRealRanges = {{0.0f, 1.0f}, {-20.0f, 20.0f}, {5.0f, 5.0f}, {0.5f, 1e6f}, {-1e-3f, 1e-3f}};

#if defined(__GLIBCXX__)
TEST(RandomTest, DrawsWhatGccsDistributionsDrawFromTheSameBits) {
  for (const std::uint64_t seed : {1ull, 7ull, 12345ull, 0xfeedfacecafebeefull}) {
    eng::Random ours(seed);
    std::mt19937_64 theirs(seed);
    for (int i = 0; i < 3000; ++i) {
      const IntRange& r = kIntRanges[static_cast<std::size_t>(i) % kIntRanges.size()];
      ASSERT_EQ(ours.Range(r.from, r.to), std::uniform_int_distribution<int>(r.from, r.to)(theirs))
          << "seed " << seed << " draw " << i << " range " << r.from << ".." << r.to;
      const RealRange& f = kRealRanges[static_cast<std::size_t>(i) % kRealRanges.size()];
      const float expected =
          std::uniform_real_distribution<float>(f.from, std::nextafter(f.to, f.to + 1.0f))(theirs);
      ASSERT_EQ(ours.Range(f.from, f.to), expected) << "seed " << seed << " draw " << i;
    }
  }
}
#endif

// Fixed numbers for one seed: the same on every platform and library, the page's included.
TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
  eng::Random r(7);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(r.Range(-1000, 999));
  std::vector<float> reals;
  for (int i = 0; i < 3; ++i) reals.push_back(r.Range(-20.0f, 20.0f));
  EXPECT_EQ(ints, (std::vector<int>{508, 898, -766, 783, -718, -890}));
  EXPECT_EQ(reals, (std::vector<float>{13.3009186f, 16.0284195f, -9.71367741f}));
}

// A vector's three draws come in one order in every build (z, y, x: the seed's first three numbers above
// land in x last), whatever order a compiler evaluates arguments in.
TEST(RandomTest, AVectorDrawsItsComponentsInOneOrder) {
  eng::Random r(7);
  EXPECT_EQ(r.Vector(-1000, 999), glm::vec3(-766.0f, 898.0f, 508.0f));
  eng::Random again(7);
  const float z = again.Range(-20.0f, 20.0f), y = again.Range(-20.0f, 20.0f), x = again.Range(-20.0f, 20.0f);
  eng::Random reals(7);
  EXPECT_EQ(reals.Vector(-20.0f, 20.0f), glm::vec3(x, y, z));
}

TEST(RandomTest, RangesIncludeBothEndsAndAcceptReversedBounds) {
  eng::Random r(3);
  bool low = false, high = false;
  for (int i = 0; i < 2000 && !(low && high); ++i) {
    const int v = r.Range(4, 1);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
    low = low || v == 1;
    high = high || v == 4;
  }
  EXPECT_TRUE(low && high);
  for (int i = 0; i < 2000; ++i) {
    const float v = r.Range(2.0f, -2.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 2.0f);
  }
  EXPECT_EQ(r.Range(9, 9), 9);
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
