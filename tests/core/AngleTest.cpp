#include <gtest/gtest.h>

#include "core/Angle.h"
#include "core/Vec2.h"

TEST(Angle, MakeAngleConvertsDegreesForEveryUnitButRadians) {
  EXPECT_FLOAT_EQ(MakeAngle(90, kAngleDegrees).ToRadians(), 1.5707964f);
  EXPECT_FLOAT_EQ(MakeAngle(90, kAngleRadians).ToRadians(), 90.0f);
  EXPECT_FLOAT_EQ(MakeAngle(90, static_cast<AngleUnit>(7)).ToRadians(), 1.5707964f);
  EXPECT_FLOAT_EQ(MakeAngle(1.5707964f, kAngleRadians).ToDegrees(), 90.0f);
}

TEST(Angle, NormalizeRadiansWrapsIntoOneTurn) {
  struct Case {
    float radians;
    float expected;
  };
  for (const Case& c : {Case{-1.0f, 5.2831855f}, Case{7.0f, 0.7168145f}, Case{1.0f, 1.0f}}) {
    Angle angle = MakeAngle(c.radians, kAngleRadians);
    angle.NormalizeRadians();
    EXPECT_NEAR(angle.ToRadians(), c.expected, 1e-6f) << c.radians;
  }
}

TEST(Angle, DirectionFromPointToPoint) {
  EXPECT_FLOAT_EQ(DegreesFromPoint(Vec2(0, 10), Vec2(0, 0)), 90.0f);
  EXPECT_FLOAT_EQ(DegreesFromPoint(Vec2(-10, 0), Vec2(0, 0)), 180.0f);
  EXPECT_FLOAT_EQ(RadiansFromPoint(Vec2(5, 5), Vec2(5, 5)), 0.0f);
}

TEST(Angle, WrapDegreesCorrectsOnceEachWay) {
  EXPECT_FLOAT_EQ(WrapDegrees(-400), -40);
  EXPECT_FLOAT_EQ(WrapDegrees(720), 360);
  EXPECT_FLOAT_EQ(WrapDegrees(-10), 350);
  EXPECT_FLOAT_EQ(WrapDegrees(360), 0);
}

TEST(Angle, TurnDegreesTowardsTakesTheShortWayWithoutOvershooting) {
  struct Case {
    float current, target, step, expected;
  };
  const Case cases[] = {
      {10, 30, 50, 30},    // reaches the target
      {30, 10, 5, 25},     // plain step down
      {350, 10, 5, 355},   // across 360 upwards
      {10, 350, 5, 5},     // across 0 downwards
      {350, 10, 50, 10},   // a long step across 360 stops on the target
      {10, 350, 50, 350},  // and across 0 too
      {359, 1, 2, 1},      // lands exactly on 360 and wraps to the target
      // More than a whole turn apart: the step is still at most maxStep, the short way.
      {1060, 0, 10, 350},   // 1060 is 340: up across 360
      {400, 10, 5, 395},    // 400 is 40: down, no wrapping
      {-400, 0, 10, -390},  // -400 is 320: up
  };
  for (const Case& c : cases) {
    float current = c.current;
    TurnDegreesTowards(current, c.target, c.step);
    EXPECT_FLOAT_EQ(current, c.expected) << c.current << " -> " << c.target << " by " << c.step;
  }
}
