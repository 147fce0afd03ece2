/*
 * Tries shelf packings of the glyph sizes at doubling shelf widths and keeps the one with the
 * smallest power-of-two padded area. Sizes are visited tallest first, so each shelf's first bitmap
 * sets that shelf's height.
 */
#include "GlyphAtlas.h"

#include <algorithm>
#include <numeric>

#include "core/ScalarMath.h"

namespace {

// The first shelf width tried; with a maxSide below it no width is tried and the result is empty.
constexpr int32_t kNarrowestShelf = 16;

// Shelves of the given width; an atlas of width 0 when a bitmap is wider.
GlyphAtlas PackOnShelves(const std::vector<Vec2i>& sizes, const std::vector<size_t>& tallestFirst,
                         int32_t gap, int32_t shelfWidth) {
  GlyphAtlas atlas;
  atlas.positions.assign(sizes.size(), Vec2i());
  int32_t x = 0;
  int32_t y = 0;
  int32_t shelfHeight = 0;
  for (const size_t index : tallestFirst) {
    const Vec2i size = sizes[index];
    if (size.x <= 0 || size.y <= 0) {
      continue;
    }
    if (size.x > shelfWidth) {
      return GlyphAtlas();
    }
    // A bitmap wraps only after another is already on the shelf; the next shelf starts below the
    // current one's tallest bitmap plus the gap.
    if (x > 0 && x + size.x > shelfWidth) {
      y += shelfHeight + gap;
      x = 0;
      shelfHeight = 0;
    }
    atlas.positions[index] = Vec2i(x, y);
    atlas.width = std::max(atlas.width, x + size.x);
    atlas.height = std::max(atlas.height, y + size.y);
    shelfHeight = std::max(shelfHeight, size.y);
    x += size.x + gap;
  }
  return atlas;
}

// A 100 x 40 atlas pads to 128 x 64, area 8192; the max with 1 keeps a zero side out of
// NextPowerOfTwo.
int64_t PaddedArea(const GlyphAtlas& atlas) {
  return int64_t{NextPowerOfTwo(std::max(atlas.width, 1))} * NextPowerOfTwo(std::max(atlas.height, 1));
}

}  // namespace

GlyphAtlas PackGlyphAtlas(const std::vector<Vec2i>& sizes, int32_t gap, int32_t maxSide) {
  std::vector<size_t> tallestFirst(sizes.size());
  std::iota(tallestFirst.begin(), tallestFirst.end(), 0);
  // Stable, so equal heights keep their index order and the same sizes always pack the same way.
  std::stable_sort(tallestFirst.begin(), tallestFirst.end(),
                   [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });
  GlyphAtlas best;
  bool found = false;
  for (int32_t shelfWidth = kNarrowestShelf; shelfWidth <= maxSide; shelfWidth *= 2) {
    GlyphAtlas atlas = PackOnShelves(sizes, tallestFirst, gap, shelfWidth);
    if (atlas.positions.empty() || atlas.height > maxSide) {
      continue;
    }
    // The smaller padded texture wins; of two alike, the squarer one.
    if (!found || PaddedArea(atlas) < PaddedArea(best) ||
        (PaddedArea(atlas) == PaddedArea(best) &&
         std::max(atlas.width, atlas.height) < std::max(best.width, best.height))) {
      best = std::move(atlas);
      found = true;
    }
  }
  return best;
}
