/*
 * Checks the runtime-compatible random sequence and the helpers built on it. A seed must reproduce
 * fixed values, and draws stay between 0 and kRandomMax inclusive. Empty ranges return without
 * using a draw, and each range helper reduces exactly one draw by a remainder or a scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"

namespace {

// Returns the next count numbers in order, so a test can compare a whole stretch of the sequence.
std::vector<int32_t> Draw(int count) {
  std::vector<int32_t> numbers;
  for (int i = 0; i < count; ++i) {
    numbers.push_back(NextRandom());
  }
  return numbers;
}

}  // namespace

// The Windows C runtime's own sequence for srand(1), which every build must reproduce.
TEST(Random, SequenceMatchesTheWindowsRuntime) {
  SeedRandom(1);
  EXPECT_EQ(Draw(10),
            (std::vector<int32_t>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
  // Seeding again restarts the sequence from its first number.
  SeedRandom(1);
  EXPECT_EQ(NextRandom(), 41);
}

TEST(Random, NumbersStayWithinTheRuntimeRange) {
  SeedRandom(12345);
  bool sawMax = false;
  for (int i = 0; i < 200000; ++i) {
    const int32_t n = NextRandom();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, kRandomMax);
    sawMax = sawMax || n == kRandomMax;
  }
  // Over 200000 draws the top value itself turns up, so the range really reaches kRandomMax.
  EXPECT_TRUE(sawMax);
}

TEST(Random, EmptyRangesDrawNothing) {
  SeedRandom(7);
  const int32_t expected = Draw(1)[0];
  SeedRandom(7);
  // Neither call draws, so the next draw is still the first one after seeding, which expected
  // holds.
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomIntInRange(5, 5), 5);
  EXPECT_EQ(NextRandom(), expected);
}

TEST(Random, WrappersReduceTheDrawnNumber) {
  SeedRandom(1);  // draws 41, 18467, 6334, 26500, 19169
  EXPECT_EQ(RandomBelow(10), 1);
  EXPECT_EQ(RandomBelow(-10), 7);  // the remainder takes the dividend's sign
  // The upper bound is left out: 100 + 6334 % 100 gives 134.
  EXPECT_EQ(RandomIntInRange(100, 200), 134);
  EXPECT_EQ(RandomIntInRange(-5, 5), -5 + 26500 % 10);
  // The float form scales the draw by its share of 32767 and then by the width of the range.
  EXPECT_FLOAT_EQ(RandomFloatInRange(0.0f, 2.0f), 19169.0f / 32767.0f * 2.0f);
}

TEST(Random, RangeEdges) {
  SeedRandom(3);
  for (int i = 0; i < 1000; ++i) {
    // Because the upper bound is excluded, a range of 3 to 4 can only give 3.
    ASSERT_EQ(RandomIntInRange(3, 4), 3);
    ASSERT_EQ(RandomFloatInRange(1.0f, 1.0f), 1.0f);
    const float f = RandomFloatInRange(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  // The widest range must not overflow.
  const int32_t wide = RandomIntInRange(INT32_MIN, INT32_MAX);
  // The result lies no more than kRandomMax above the lower bound, as one draw added to it would.
  EXPECT_LE(wide, INT32_MIN + kRandomMax);
}
