/*
 * Checks the scalar helpers on their edge cases. Clamping leaves NaN as it is, and stepping stops
 * on the target instead of passing it. Zero and NaN have sign 0, and the modulo gives a
 * nonnegative result for negative operands and a defined one for a zero or extreme modulus. Float
 * truncation gives a defined int32 for NaN, for infinities and for values out of range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/ScalarMath.h"

TEST(ScalarMath, ClampInPlaceKeepsNaN) {
  float v = -5;
  ClampInPlace(v, 0, 10);
  EXPECT_FLOAT_EQ(v, 0);
  v = 11;
  ClampInPlace(v, 0, 10);
  EXPECT_FLOAT_EQ(v, 10);
  v = NAN;
  ClampInPlace(v, 0, 10);
  EXPECT_TRUE(std::isnan(v));
}

TEST(ScalarMath, StepTowardsEndsExactlyOnTheTarget) {
  struct Case {
    float from, target, step, expected;
  };
  for (const Case& c :
       {Case{0, 1, 5, 1}, Case{1, 1, 5, 1}, Case{10, 0, 3, 7}, Case{10, 0, 30, 0}, Case{0, 10, 3, 3}}) {
    float v = c.from;
    StepTowards(v, c.target, c.step);
    EXPECT_FLOAT_EQ(v, c.expected) << c.from << " -> " << c.target;
  }
}

TEST(ScalarMath, Signs) {
  EXPECT_EQ(SignOfBool(true), 1);
  EXPECT_EQ(SignOfBool(false), -1);
  EXPECT_EQ(SignOfFloat(2.5f), 1);
  EXPECT_EQ(SignOfFloat(-0.1f), -1);
  EXPECT_EQ(SignOfFloat(0.0f), 0);
  // NaN is neither above nor below zero, so its sign is 0.
  EXPECT_EQ(SignOfFloat(NAN), 0);
  EXPECT_EQ(IsEven(4), 1);
  EXPECT_EQ(IsEven(-3), 0);
  EXPECT_FLOAT_EQ(LerpFloat(10, 20, 0.25f), 12.5f);
}

TEST(ScalarMath, PositiveModulo) {
  struct Case {
    int32_t a, b, expected;
  };
  const Case cases[] = {
      {-1, 3, 2},
      {-1, -3, 2},
      {7, 3, 1},
      {6, 3, 0},
      {5, 0, 0},               // no remainder without a modulus
      {INT_MIN, -1, 0},        // would overflow the quotient
      {-1, INT_MIN, INT_MAX},  // |INT_MIN| is out of int32 range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PositiveModulo(c.a, c.b), c.expected) << c.a << " mod " << c.b;
  }
}

TEST(ScalarMath, TruncateToInt32IsDefinedForEveryFloat) {
  struct Case {
    float x;
    int32_t expected;
  };
  const Case cases[] = {{12.7f, 12},       {-12.7f, -12},         {0.99f, 0},
                        {NAN, 0},          {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN},
                        {3e9f, INT32_MAX}, {-3e9f, INT32_MIN},    {2147483520.0f, 2147483520}};
  for (const Case& c : cases) {
    EXPECT_EQ(TruncateToInt32(c.x), c.expected) << c.x;
  }
}
