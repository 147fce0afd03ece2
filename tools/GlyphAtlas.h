#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec2i.h"

// Where the glyph bitmaps go in a font's glyph texture.
struct GlyphAtlas {
  // The picture that holds them all; the texture writer pads it to powers of two.
  int32_t width = 0;
  int32_t height = 0;
  // The upper-left corner of each bitmap (y down), in the order of the sizes; (0, 0) for an
  // empty one, which takes no room.
  std::vector<Vec2i> positions;
};

// Packs bitmaps of the sizes (x width, y height) on shelves, tallest first, with gap empty pixels
// between neighbours so that smooth sampling never reaches into another glyph. Of the shelf
// widths tried (powers of two up to maxSide), the one whose padded texture is smallest wins.
// Empty when they do not fit into maxSide x maxSide.
GlyphAtlas PackGlyphAtlas(const std::vector<Vec2i>& sizes, int32_t gap, int32_t maxSide);
