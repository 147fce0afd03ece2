/*
 * Checks LerpColor and ModulateColor on packed 32-bit colours whose low byte is alpha, as the
 * expected values show. Both work byte by byte and truncate, and ModulateColor's third argument
 * scales only the alpha of the result.
 */
#include <gtest/gtest.h>

#include "core/Color.h"

TEST(Color, LerpColorBlendsEachByteAndTruncates) {
  // Half way from 0x00 to 0xFF is 127.5, which truncates to 0x7F; the alpha bytes are equal and
  // stay 0xFF.
  EXPECT_EQ(LerpColor(0x000000FF, 0xFFFFFFFF, 0.5f), 0x7F7F7FFFu);
  EXPECT_EQ(LerpColor(0x10203040, 0x10203040, 0.7f), 0x10203040u);
  EXPECT_EQ(LerpColor(0xFF0000FF, 0x00FF00FF, 0.0f), 0xFF0000FFu);
  EXPECT_EQ(LerpColor(0xFF0000FF, 0x00FF00FF, 1.0f), 0x00FF00FFu);
}

TEST(Color, LerpColorOutsideTheUnitRangeStaysDefined) {
  EXPECT_EQ(LerpColor(0x00000000, 0xFFFFFFFF, 1e30f), 0u);
  // A t of 2 extrapolates in the low byte: 0 + (2 - 0) * 2 = 4.
  EXPECT_EQ(LerpColor(0x00000000, 0x00000002, 2.0f), 0x00000004u);
}

TEST(Color, ModulateColorWithWhiteOnlyScalesAlpha) {
  EXPECT_EQ(ModulateColor(0x80808080, 0xFFFFFFFF, 1.0f), 0x80808080u);
  EXPECT_EQ(ModulateColor(0x80808080, 0xFFFFFFFF, 0.5f), 0x80808040u);
  EXPECT_EQ(ModulateColor(0x808080FF, 0xFFFFFFFF, 0.0f), 0x80808000u);
}

TEST(Color, ModulateColorAddsChannelsAboveFullAndScalesTheResultsAlpha) {
  // The values fit each channel being the product of both channels divided by 255: 0xFF with 0x00
  // gives 0, and 0xFF with 0xFF gives 0xFF.
  EXPECT_EQ(ModulateColor(0xFF0000FF, 0x00FF00FF, 1.0f), 0x000000FFu);
  // Red 0xFF with 0x80 gives 0x80, green 0x80 with 0xFF gives 0x80, blue 0x40 with 0xFF gives
  // 0x40, and alpha 0xFF with 0x80 gives 0x80.
  EXPECT_EQ(ModulateColor(0xFF8040FF, 0x80FFFF80, 1.0f), 0x80804080u);
  // A factor of 0.5 halves only the resulting alpha, from 0x80 to 0x40, and leaves the colour
  // bytes as they are.
  EXPECT_EQ(ModulateColor(0xFF8040FF, 0x80FFFF80, 0.5f), 0x80804040u);
  // The alpha keeps its low 8 bits: 255 * 2 = 510 gives 254.
  EXPECT_EQ(ModulateColor(0x000000FF, 0xFFFFFFFF, 2.0f), 0x000000FEu);
  EXPECT_EQ(ModulateColor(0x000000FF, 0xFFFFFFFF, 1e30f), 0x00000000u);
}
