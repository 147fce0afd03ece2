/*
 * Checks PackGlyphAtlas on three points: packed bitmaps stay inside the picture, they stay at
 * least the gap apart, and the atlas stays narrow. It also checks that sizes which cannot fit give
 * an empty position list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GlyphAtlas.h"

TEST(GlyphAtlas, BitmapsNeitherOverlapNorTouchAndFitThePicture) {
  std::vector<Vec2i> sizes;
  for (int32_t i = 0; i < 200; ++i) {
    // The modular steps vary the sizes. For example, i = 3 gives a width of 1 + 21 % 13 = 9 and a
    // height of 2 + 15 % 17 = 17.
    sizes.emplace_back(1 + i * 7 % 13, 2 + i * 5 % 17);
  }
  sizes.emplace_back(0, 9);  // an empty glyph takes no room
  constexpr int32_t kGap = 1;
  const GlyphAtlas atlas = PackGlyphAtlas(sizes, kGap, 1024);
  ASSERT_EQ(atlas.positions.size(), sizes.size());
  EXPECT_LE(atlas.width, 256) << "a shelf width near the square of the area wins";
  // Both loops stop before the last size, the empty glyph, which is checked only for its (0, 0)
  // position at the end.
  for (size_t i = 0; i + 1 < sizes.size(); ++i) {
    const Vec2i a = atlas.positions[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + sizes[i].x <= atlas.width && a.y + sizes[i].y <= atlas.height)
        << i;
    for (size_t j = i + 1; j + 1 < sizes.size(); ++j) {
      const Vec2i b = atlas.positions[j];
      // Two boxes count as apart only when one lies at least kGap beyond the other on some axis,
      // so rectangles that merely touch fail.
      const bool apart = a.x + sizes[i].x + kGap <= b.x || b.x + sizes[j].x + kGap <= a.x ||
                         a.y + sizes[i].y + kGap <= b.y || b.y + sizes[j].y + kGap <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  EXPECT_EQ(atlas.positions.back(), Vec2i(0, 0));
}

TEST(GlyphAtlas, BitmapsThatCannotFitGiveNoAtlas) {
  EXPECT_TRUE(PackGlyphAtlas({{40, 8}}, 1, 32).positions.empty()) << "wider than the largest shelf";
  // Forty 16 x 16 bitmaps with a gap of 1 cannot fit within a limit of 64.
  EXPECT_TRUE(PackGlyphAtlas(std::vector<Vec2i>(40, Vec2i(16, 16)), 1, 64).positions.empty()) << "too many";
}
