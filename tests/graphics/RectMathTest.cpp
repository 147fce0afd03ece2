/*
 * Checks rectangle helpers that move, grow and scale rectangles given as left, top, right and
 * bottom. Scaling keeps the point named by an alignment fixed. An alignment the helper does not
 * know is logged, raises the application's error flag and leaves the rectangle as it was.
 */
#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Alignment.h"
#include "graphics/RectMath.h"
#include "support/LogCapture.h"

TEST(RectMath, OffsetAndInflate) {
  RectI r(1, 2, 3, 4);
  OffsetRectI(r, 10, -1);
  EXPECT_EQ(r, RectI(11, 1, 13, 3));
  // Each side moves out by the given amount, so (11, 1, 13, 3) grown by (1, 2) becomes (10, -1,
  // 14, 5).
  InflateRectI(r, 1, 2);
  EXPECT_EQ(r, RectI(10, -1, 14, 5));
  Rect f(1, 2, 3, 4);
  OffsetRectF(f, 0.5f, -2);
  EXPECT_EQ(f, Rect(1.5f, 0, 3.5f, 2));
}

TEST(RectMath, ScalingKeepsTheAlignmentsAnchorInPlace) {
  const struct {
    uint32_t alignment;
    Rect expected;
  } cases[] = {
      {ALIGNMENT_UPPER_LEFT, {10, 10, 30, 30}},  {ALIGNMENT_CENTER, {5, 5, 25, 25}},
      {ALIGNMENT_BOTTOM_CENTER, {5, 0, 25, 20}}, {ALIGNMENT_UPPER_RIGHT, {0, 10, 20, 30}},
      {ALIGNMENT_BOTTOM_LEFT, {10, 0, 30, 20}},  {ALIGNMENT_UPPER_CENTER, {5, 10, 25, 30}},
      {ALIGNMENT_LEFT_CENTER, {10, 5, 30, 25}},  {ALIGNMENT_BOTTOM_RIGHT, {0, 0, 20, 20}},
      {ALIGNMENT_RIGHT_CENTER, {0, 5, 20, 25}},
  };
  for (const auto& c : cases) {
    // A 10 x 10 square scaled by 2 becomes 20 wide. With the centre 15 fixed it spans 5 to 25;
    // with the bottom 20 fixed the top goes to 0.
    Rect r(10, 10, 20, 20);
    const Vec2 scale(2, 2);
    ScaleRectAroundAlignment(r, c.alignment, scale);
    EXPECT_EQ(r, c.expected) << c.alignment;
    EXPECT_EQ(scale, Vec2(2, 2));
  }
  Rect shrunk(0, 0, 100, 40);
  // Width 100 halves around the centre 50 to give 25..75, and a y scale of 1 keeps the height.
  ScaleRectAroundAlignment(shrunk, ALIGNMENT_CENTER, Vec2(0.5f, 1));
  EXPECT_EQ(shrunk, Rect(25, 0, 75, 40));
}

TEST(RectMath, AnUnknownAlignmentIsReportedAndChangesNothing) {
  LogCapture log;
  Rect r(10, 10, 20, 20);
  ScaleRectAroundAlignment(r, 9, Vec2(2, 2));
  EXPECT_EQ(r, Rect(10, 10, 20, 20));
  EXPECT_TRUE(log.Contains("Unknown alignment"));
  EXPECT_TRUE(GetApp()->GetErrorFlag());
}
