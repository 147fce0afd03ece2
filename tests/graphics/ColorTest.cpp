/*
 * Checks that LerpColor blends each byte of two colours on its own, truncating, and stays defined
 * for weights outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "graphics/Color.h"

TEST(Color, LerpColorBlendsEachByteAndTruncates) {
  // Half of 255 is 127.5, truncated to 0x7F.
  EXPECT_EQ(LerpColor(0x000000FF, 0xFFFFFFFF, 0.5f), 0x7F7F7FFFu);
  EXPECT_EQ(LerpColor(0x10203040, 0x10203040, 0.7f), 0x10203040u);
  EXPECT_EQ(LerpColor(0xFF0000FF, 0x00FF00FF, 0.0f), 0xFF0000FFu);
  EXPECT_EQ(LerpColor(0xFF0000FF, 0x00FF00FF, 1.0f), 0x00FF00FFu);
}

TEST(Color, LerpColorOutsideTheUnitRangeStaysDefined) {
  EXPECT_EQ(LerpColor(0x00000000, 0xFFFFFFFF, 1e30f), 0u);
  EXPECT_EQ(LerpColor(0x00000000, 0x00000002, 2.0f), 0x00000004u);
}
