/*
 * Checks the small geometry types: Vec2 arithmetic in copying and in-place forms, normalising,
 * unsigned angles, rotation about a pivot, half-up conversion to Vec2i, Vec3 interpolation and
 * distance, and the fixed-decimal text forms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GeometryText.h"
#include "core/MathConstants.h"
#include "core/Vec2.h"
#include "core/Vec2i.h"
#include "core/Vec3.h"

TEST(Vec2, ArithmeticLeavesOperandsAlone) {
  const Vec2 a(3, 4);
  const Vec2 b(1, 2);
  EXPECT_EQ(a.Add(b), Vec2(4, 6));
  EXPECT_EQ(a.Subtract(b), Vec2(2, 2));
  EXPECT_EQ(a.Multiply(b), Vec2(3, 8));
  EXPECT_EQ(a.Scale(2), Vec2(6, 8));
  EXPECT_EQ(a.Divide(2), Vec2(1.5f, 2));
  // 3 * 1 + 4 * 2 = 11, and (3, 4) has length 5 as in a 3-4-5 triangle.
  EXPECT_FLOAT_EQ(DotVec2(a, b), 11);
  EXPECT_FLOAT_EQ(a.Length(), 5);
  EXPECT_FLOAT_EQ(a.DistanceTo(Vec2(0, 0)), 5);
  EXPECT_EQ(a, Vec2(3, 4));

  // (3, 4) + (1, 2) = (4, 6); times (2, 1) is (8, 6); halved is (4, 3); minus (1, 1) gives (3, 2).
  Vec2 c = a;
  c.AddInPlace(b);
  c.MultiplyInPlace(Vec2(2, 1));
  c.ScaleInPlace(0.5f);
  c.SubtractInPlace(Vec2(1, 1));
  EXPECT_EQ(c, Vec2(3, 2));
}

// A zero vector comes back as zero rather than divided by its zero length.
TEST(Vec2, NormalizingAZeroVectorLeavesItZero) {
  EXPECT_EQ(Vec2(0, 0).Normalized(), Vec2(0, 0));
  const Vec2 unit = Vec2(3, 4).Normalized();
  EXPECT_FLOAT_EQ(unit.x, 0.6f);
  EXPECT_FLOAT_EQ(unit.y, 0.8f);
}

TEST(Vec2, AngleToIsUnsignedAndDefinedForParallelVectors) {
  EXPECT_FLOAT_EQ(Vec2::AngleTo(Vec2(1, 0), Vec2(0, 5)).ToRadians(), kPi / 2);
  EXPECT_FLOAT_EQ(Vec2::AngleTo(Vec2(0, 5), Vec2(1, 0)).ToRadians(), kPi / 2);
  // Rounding puts these cosines just past +-1; clamping keeps acos defined.
  const Vec2 a(0.1f, 2.22f);
  const Vec2 b = a.Scale(3.3f);
  EXPECT_FLOAT_EQ(Vec2::AngleTo(a, b).ToRadians(), 0.0f);
  EXPECT_FLOAT_EQ(Vec2::AngleTo(a, b.Scale(-1)).ToRadians(), kPi);
  // Only the zero-length case yields NaN: clamping covers rounding, but not a vector with no
  // direction.
  EXPECT_TRUE(std::isnan(Vec2::AngleTo(Vec2(0, 0), Vec2(1, 0)).ToRadians()));
}

// The offset (10, 0) from the pivot turns to (0, 10); with y growing downward on screen, that is
// clockwise.
TEST(Vec2, RotationAroundAPivotIsClockwiseOnScreen) {
  const Vec2 rotated = Vec2::RotatedAround(Vec2(20, 10), Vec2(10, 10), MakeAngle(90, kAngleDegrees));
  EXPECT_NEAR(rotated.x, 10, 1e-5);
  EXPECT_NEAR(rotated.y, 20, 1e-5);
  Vec2 point(20, 10);
  Vec2::RotateAround(point, Vec2(10, 10), MakeAngle(90, kAngleDegrees));
  EXPECT_EQ(point, rotated);
}

// -0.5 rounds to 0 and 2.5 to 3, as floor(x + 0.5) would; -1.6 gives -2 and 1.4 gives 1.
TEST(Vec2i, RoundsHalfUpAndConvertsBack) {
  EXPECT_EQ(Vec2i::FromVec2Rounded(Vec2(-0.5f, 2.5f)), Vec2i(0, 3));
  EXPECT_EQ(Vec2i::FromVec2Rounded(Vec2(-1.6f, 1.4f)), Vec2i(-2, 1));
  EXPECT_EQ(Vec2::FromVec2i(Vec2i(-3, 7)), Vec2(-3, 7));
}

TEST(Vec3, LerpAndDistance) {
  const Vec3 a(0, 10, 20);
  const Vec3 b(10, 20, 40);
  EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), Vec3(5, 15, 30));
  // sqrt(1 + 4 + 4) = 3.
  EXPECT_FLOAT_EQ(Vec3(1, 2, 2).DistanceTo(Vec3()), 3);
  Vec3 c;
  c.Set(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(c, Vec3(1, 2, 3));
}

TEST(GeometryText, FixedDecimalForms) {
  EXPECT_EQ(Vec2ToText(Vec2(1, 2)), "1.00, 2.00");
  EXPECT_EQ(Vec3ToText(Vec3(1, -2.5f, 1234567)), "1.000, -2.500, 1234567.000");
  // 4.0004 prints as 4.000 at three decimals.
  EXPECT_EQ(RectToText(Rect(1, 2, 3, 4.0004f)), "1.000, 2.000, 3.000, 4.000");
}
