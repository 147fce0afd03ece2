/*
 * Checks Variant::Interpolate, which writes into the result a blend of a source and a target for a
 * given t and curve id. Float, Vec2, uint32 and int32 values are blended; colour curves blend a
 * uint32 byte by byte. An unknown curve logs an error and falls back to linear, and an unsupported
 * kind logs an error and leaves the result untouched. Interpolate may also change the target, as
 * the unset-target case shows.
 */
#include <gtest/gtest.h>

#include "core/InterpolationCurve.h"
#include "core/Variant.h"
#include "support/LogCapture.h"

namespace {

float InterpolateFloat(float from, float to, float t, uint32_t curve) {
  Variant result;
  // The target is a named variable because Interpolate may write to it, for example when it is
  // unset.
  Variant target(to);
  result.Interpolate(Variant(from), target, t, curve);
  return result.GetFloat();
}

}  // namespace

TEST(Interpolation, CurvesShapeTheMidpoint) {
  struct Case {
    uint32_t curve;
    float t, expected;
  };
  // Expected values for 0 to 10 at t = 0.5: ease out 7.5 fits 1 - (1 - t)^2; ease in 2.5 fits t^2;
  // the quartic forms fit 1 - 0.5^4 = 0.9375 and 0.5^4 = 0.0625. Bounce at 0.5 uses 0.5 - 1.5/2.75
  // = -0.04545, which is squared. Smoothstep colour at 0.25 is 3t^2 - 2t^3 = 0.15625.
  const Case cases[] = {
      {INTERPOLATE_LINEAR, 0.5f, 5},
      {INTERPOLATE_SMOOTHSTEP, 0.5f, 5},
      {INTERPOLATE_EASE_OUT, 0.5f, 7.5f},
      {INTERPOLATE_EASE_IN, 0.5f, 2.5f},
      {INTERPOLATE_EASE_OUT_QUARTIC, 0.5f, 9.375f},
      {INTERPOLATE_EASE_IN_QUARTIC, 0.5f, 0.625f},
      {INTERPOLATE_BOUNCE_OUT, 1.0f, 10},
      {INTERPOLATE_BOUNCE_OUT, 0.2f, 10 * 7.5625f * 0.04f},
      {INTERPOLATE_BOUNCE_OUT, 0.5f, 10 * (7.5625f * 0.04545456f * 0.04545456f + 0.75f)},
      {INTERPOLATE_SMOOTHSTEP_COLOR, 0.25f, 10 * 0.15625f},
      {INTERPOLATE_LINEAR_COLOR, 0.25f, 2.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(InterpolateFloat(0, 10, c.t, c.curve), c.expected, 1e-4f)
        << "curve " << c.curve << " t " << c.t;
  }
}

TEST(Interpolation, UnknownCurveReportsAndGoesOnLinearly) {
  LogCapture log;
  // Curve id 99 matches no curve: the result is the linear 5, and an error line is logged.
  EXPECT_FLOAT_EQ(InterpolateFloat(0, 10, 0.5f, 99), 5);
  EXPECT_TRUE(log.Contains("ERROR: Unknown interpolation type"));
}

TEST(Interpolation, Vec2MovesBothComponents) {
  Variant result;
  Variant to(Vec2(10, -10));
  result.Interpolate(Variant(Vec2(0, 0)), to, 0.25f, INTERPOLATE_LINEAR);
  EXPECT_EQ(result.GetVec2(), Vec2(2.5f, -2.5f));
}

TEST(Interpolation, ColourCurvesBlendEachChannel) {
  Variant result;
  Variant to(uint32_t{0xFF0000FF});
  result.Interpolate(Variant(uint32_t{0x000000FF}), to, 0.5f, INTERPOLATE_LINEAR_COLOR);
  // A colour curve on a uint32 moves the top byte from 0 half way to 0xFF; 127.5 truncates to 127,
  // and the equal low bytes stay 255.
  EXPECT_EQ(result.GetUInt32() >> 24, 127u);
  EXPECT_EQ(result.GetUInt32() & 0xFF, 255u);

  // With the plain linear curve the same uint32 is blended as one number, so the bytes mix into
  // each other.
  result.Interpolate(Variant(uint32_t{0x000000FF}), to, 0.5f, INTERPOLATE_LINEAR);
  EXPECT_EQ(result.GetUInt32(), static_cast<uint32_t>((255.0f + 4278190335.0f) / 2));
}

TEST(Interpolation, IntegerResultsTruncateAndWrapWithoutUndefinedConversions) {
  Variant result;
  Variant to(uint32_t{0});
  // 10 towards 0 overshot to -10: the low 32 bits of -10.
  result.Interpolate(Variant(uint32_t{10}), to, 2.0f, INTERPOLATE_LINEAR);
  EXPECT_EQ(result.GetUInt32(), 0xFFFFFFF6u);
  // Beyond the 32-bit range: wraps instead of converting out of range.
  Variant far(uint32_t{4000000000u});
  result.Interpolate(Variant(uint32_t{0}), far, 2.0f, INTERPOLATE_LINEAR);
  EXPECT_EQ(result.GetUInt32(), static_cast<uint32_t>(8000000000ull & 0xFFFFFFFFull));

  Variant toInt(int32_t{-10});
  // 0 towards -10 at 0.55 gives -5.5, which truncates towards zero to -5; the result stays an
  // int32.
  result.Interpolate(Variant(int32_t{0}), toInt, 0.55f, INTERPOLATE_LINEAR);
  EXPECT_EQ(result.GetKind(), VARIANT_INT32);
  EXPECT_EQ(result.GetInt32(), -5);
}

TEST(Interpolation, UnsetTargetBecomesZeroOfTheSourceKind) {
  Variant result;
  Variant to;
  int targetChanges = 0;
  to.ChangeSignal().connect([&](Variant*) { ++targetChanges; });
  // The unset target is first set to a float 0, which fires its change signal once; then 8 towards
  // 0 at 0.5 gives 4.
  result.Interpolate(Variant(8.0f), to, 0.5f, INTERPOLATE_LINEAR);
  EXPECT_FLOAT_EQ(result.GetFloat(), 4);
  EXPECT_EQ(to.GetKind(), VARIANT_FLOAT);
  EXPECT_EQ(targetChanges, 1);
}

TEST(Interpolation, UnsupportedKindReportsAndChangesNothing) {
  LogCapture log;
  Variant result(int32_t{3});
  int changes = 0;
  result.ChangeSignal().connect([&](Variant*) { ++changes; });
  Variant to(Vec3(1, 1, 1));
  // Vec3 is not a kind that can be interpolated: the result keeps its int32 3 and its signal stays
  // silent.
  result.Interpolate(Variant(Vec3(0, 0, 0)), to, 0.5f, INTERPOLATE_LINEAR);
  EXPECT_EQ(result.GetInt32(), 3);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(log.Contains("ERROR: Interpolate: Don't handle this combination yet"));
}

TEST(Interpolation, ResultFiresOnce) {
  Variant result;
  int changes = 0;
  result.ChangeSignal().connect([&](Variant*) { ++changes; });
  Variant to(1.0f);
  result.Interpolate(Variant(0.0f), to, 0.5f, INTERPOLATE_LINEAR);
  // The result is set in a single step, so a listener sees exactly one change.
  EXPECT_EQ(changes, 1);
}
