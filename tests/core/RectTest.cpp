/*
 * Checks Rect's point test, offset, expansion and sizes, and the offset that each alignment value
 * picks within a size.
 */
#include <gtest/gtest.h>

#include "core/Alignment.h"
#include "core/Rect.h"

TEST(Rect, ContainsPointIncludesEdgesEitherWayRound) {
  // Corners given in reverse order still bound the same area.
  const Rect upsideDown(10, 10, 0, 0);
  EXPECT_TRUE(upsideDown.ContainsPoint(Vec2(5, 5)));
  // A point lying on the edges counts as inside.
  EXPECT_TRUE(upsideDown.ContainsPoint(Vec2(10, 0)));
  EXPECT_FALSE(upsideDown.ContainsPoint(Vec2(10.01f, 5)));

  const Rect normal(0, 0, 10, 10);
  EXPECT_TRUE(normal.ContainsPoint(Vec2(0, 10)));
  EXPECT_FALSE(normal.ContainsPoint(Vec2(5, -0.01f)));
}

TEST(Rect, OffsetAndExpandMoveEdges) {
  Rect r(0, 0, 10, 20);
  r.Offset(Vec2(5, -5));
  EXPECT_EQ(r, Rect(5, -5, 15, 15));
  // Expand pushes each edge outward by the matching field: the left edge by 1, the top by 2, the
  // right by 3 and the bottom by 4, turning (5, -5, 15, 15) into (4, -7, 18, 19).
  r.Expand(Rect(1, 2, 3, 4));
  EXPECT_EQ(r, Rect(4, -7, 18, 19));
  EXPECT_FLOAT_EQ(r.GetWidth(), 14);
  EXPECT_FLOAT_EQ(r.GetHeight(), 26);
}

TEST(Alignment, AnchorOffsetsOfEveryValue) {
  const Vec2 size(100, 50);
  const Vec2 expected[] = {{0, 0},  {50, 25}, {50, 50},  {100, 0},  {0, 50},
                           {50, 0}, {0, 25},  {100, 50}, {100, 25}, {0, 0}};
  for (uint32_t alignment = 0; alignment < 10; ++alignment) {
    // Values 0 to 8 each pick an anchor within the 100 by 50 size, and 9 gives no offset, like 0.
    EXPECT_EQ(AlignmentOffset(size, alignment), expected[alignment]) << alignment;
  }
  // A value far out of range falls back to no offset.
  EXPECT_EQ(AlignmentOffset(size, 0xFFFFFFFF), Vec2(0, 0));
}
