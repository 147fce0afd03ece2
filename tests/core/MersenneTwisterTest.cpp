/*
 * Checks MersenneTwister against std::mt19937 given the same initial state, which the helper
 * builds by multiplying the seed by 69069 for each of the 624 words. NextBelow draws modulo its
 * bound, and a bound of 0 returns 0 without using up a draw. NextInRange stays within [low, high).
 * An unseeded generator reports seed 1 and seeds itself with 4357 on its first draw.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/MersenneTwister.h"

namespace {

// The standard library's MT19937 with its state set to the 69069 seeding, through the
// engine's text form (the 624 state words, then the index, which 624 sends to regeneration).
std::mt19937 StandardEngineSeededBy69069(uint32_t seed) {
  std::ostringstream text;
  uint32_t word = seed;
  for (int i = 0; i < 624; ++i) {
    text << word << ' ';
    // Unsigned arithmetic wraps each product modulo 2^32, as the seeding needs.
    word *= 69069u;
  }
  text << 624;
  std::mt19937 engine;
  std::istringstream(text.str()) >> engine;
  return engine;
}

}  // namespace

TEST(MersenneTwister, MatchesTheReferenceRecurrenceAcrossRegenerations) {
  for (uint32_t seed : {1u, 4357u, 0xDEADBEEFu}) {
    MersenneTwister twister;
    twister.Seed(seed);
    std::mt19937 reference = StandardEngineSeededBy69069(seed);
    for (int i = 0; i < 2000; ++i) {
      // Reducing both sides modulo 0xFFFFFFFF makes every output comparable through NextBelow. Two
      // thousand draws pass through several regenerations of the 624 words.
      ASSERT_EQ(twister.NextBelow(0xFFFFFFFFu), reference() % 0xFFFFFFFFu)
          << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(twister.GetSeed(), seed);
  }
}

TEST(MersenneTwister, UnseededBehavesAsSeeded4357) {
  MersenneTwister unseeded;
  MersenneTwister seeded;
  seeded.Seed(4357);
  // Before any draw the reported seed is 1; after the draws it is 4357.
  EXPECT_EQ(unseeded.GetSeed(), 1u);
  for (int i = 0; i < 700; ++i) {
    ASSERT_EQ(unseeded.NextBelow(1000000), seeded.NextBelow(1000000));
  }
  EXPECT_EQ(unseeded.GetSeed(), 4357u);
}

TEST(MersenneTwister, ZeroBoundDoesNotAdvance) {
  MersenneTwister a;
  MersenneTwister b;
  a.Seed(99);
  b.Seed(99);
  // NextBelow(0) and a range whose ends are equal return without drawing, so a stays in step with
  // b.
  EXPECT_EQ(a.NextBelow(0), 0u);
  EXPECT_EQ(a.NextInRange(8, 8), 8u);
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(a.NextBelow(500), b.NextBelow(500));
  }
}

TEST(MersenneTwister, RangeStaysWithinBounds) {
  MersenneTwister twister;
  twister.Seed(5);
  for (int i = 0; i < 5000; ++i) {
    const uint32_t n = twister.NextInRange(10, 13);
    ASSERT_GE(n, 10u);
    ASSERT_LT(n, 13u);
  }
}
