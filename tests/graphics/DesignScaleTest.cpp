#include <gtest/gtest.h>

#include "graphics/DesignScale.h"
#include "graphics/ScreenMetrics.h"

TEST(DesignScale, OnA1024x768Screen) {
  SetupScreenInfo(1024, 768, 1);
  EXPECT_EQ(ScaleFrom480x320(1, 1), Vec2(2, 2));
  EXPECT_EQ(ScalePairFrom480x320(Vec2(1, 1)), Vec2(2, 2));
  EXPECT_FLOAT_EQ(ScaleXFrom480(1), 1024.0f / 480);
  EXPECT_FLOAT_EQ(ScaleYFrom320(1), 2.4f);
  EXPECT_EQ(ScaleFrom1024x768(10.5f, 3), Vec2(10.5f, 3));
  EXPECT_FLOAT_EQ(ScaleForLargeScreen(10), 20.28125f);
}

TEST(DesignScale, TruncationHappensBeforeOrAfterTheDivision) {
  SetupScreenInfo(800, 600, 1);
  // 800 * 0.3 comes out a hair above 240 in float; the truncation before the division drops it.
  EXPECT_FLOAT_EQ(ScaleXFrom1024(0.3f), 240.0f / 1024);
  EXPECT_EQ(ScalePairFrom1024x768(Vec2(1, 1)), Vec2(800.0f / 1024, 600.0f / 768));
  // 800 * 1 / 480 = 1.67 truncated after the division to whole pixels.
  EXPECT_EQ(ScaleFrom480x320(1, 1), Vec2(1, 1));
}

TEST(DesignScale, SmallAndZeroScreens) {
  SetupScreenInfo(480, 320, 1);
  EXPECT_EQ(ScaleForLargeScreen(10), 10);
  SetupScreenInfo(0, 0, 1);
  EXPECT_EQ(ScaleXFrom1024(100), 0);
  EXPECT_EQ(ScaleFrom480x320(5, 5), Vec2(0, 0));
}
