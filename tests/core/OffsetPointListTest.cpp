/*
 * Checks that building or refilling an offset point list stores the tag and adds the offset to
 * each given point in order.
 */
#include <gtest/gtest.h>

#include "core/OffsetPointList.h"

TEST(OffsetPointList, MovesEveryPointInOrder) {
  const OffsetPointList made = MakeOffsetPointList(Vec2i(10, -5), 7, {Vec2i(0, 0), Vec2i(1, 2)});
  EXPECT_EQ(made.tag, 7);
  EXPECT_EQ(made.points, (std::vector<Vec2i>{Vec2i(10, -5), Vec2i(11, -3)}));

  OffsetPointList record = made;
  // Refilling replaces both the tag and the points held before.
  FillOffsetPointList(record, Vec2i(1, 1), 2, {Vec2i(INT32_MAX, 0)});
  EXPECT_EQ(record.tag, 2);
  EXPECT_EQ(record.points, (std::vector<Vec2i>{Vec2i(INT32_MIN, 1)}));  // wraps like the hardware
}
