#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Vec2.h"

class RenderBatcher;

// An image cut into a grid of equal frames that can draw one frame (a sprite sheet, the nine
// frames of a box). SurfaceAnim is the framework's frame grid.
class FrameGrid {
public:
  virtual ~FrameGrid() = default;

  // Draws frame (column, row) at its own size with its upper-left corner at (x, y).
  virtual void DrawFrame(float x, float y, int32_t column, int32_t row, PackedColor color, float rotation,
                         const Vec2& centre) = 0;
  // Draws frame (column, row) scaled about the alignment's anchor placed at (x, y), into the
  // batcher when one is given, else at once; padding trims the frame's source edges.
  virtual void DrawFrameScaled(float x, float y, int32_t column, int32_t row, const Vec2& scale,
                               uint32_t alignment, PackedColor color, float rotation, const Vec2& centre,
                               bool flipX, bool flipY, RenderBatcher* batcher, float padding) = 0;
};
