/*
 * Draws a framed box from the 3 x 3 frames of a SurfaceAnim. The four corner frames are drawn
 * unscaled, the four edge frames are stretched to span between the corners, and then a solid fill
 * covers the centre.
 */
#include "graphics/NineSliceBox.h"

#include "core/Alignment.h"
#include "graphics/ImmediateDraw.h"

namespace {

constexpr float kFrame = 10;  // width and height of each frame of the box

}  // namespace

void DrawNineSliceBox(const Rect& r, PackedColor fillColor, SurfaceAnim& box, PackedColor frameColor,
                      bool smallInset, bool noFill) {
  const float w = r.GetWidth();
  const float h = r.GetHeight();
  const Vec2 none;
  box.DrawFrame(r.left, r.top, 0, 0, frameColor, 0, none);
  box.DrawFrame(r.right - kFrame, r.top, 2, 0, frameColor, 0, none);
  box.DrawFrame(r.left, r.bottom - kFrame, 0, 2, frameColor, 0, none);
  box.DrawFrame(r.right - kFrame, r.bottom - kFrame, 2, 2, frameColor, 0, none);

  // The middle frames are stretched by the span between corners over a frame's 10 pixels, so a
  // 100-pixel-wide box gives 80 / 10 = 8.
  const Vec2 acrossScale((w - 2 * kFrame) / kFrame, 1);
  const Vec2 downScale(1, (h - 2 * kFrame) / kFrame);
  const auto edge = [&](float x, float y, int32_t column, int32_t row, const Vec2& scale) {
    box.DrawFrameScaled(x, y, column, row, scale, ALIGNMENT_UPPER_LEFT, frameColor, 0, none, false, false,
                        nullptr, 0);
  };
  edge(r.left + kFrame, r.top, 1, 0, acrossScale);
  edge(r.left + kFrame, r.bottom - kFrame, 1, 2, acrossScale);
  edge(r.left, r.top + kFrame, 0, 1, downScale);
  edge(r.right - kFrame, r.top + kFrame, 2, 1, downScale);

  // noFill only matters with smallInset; the default inset is always filled.
  if (!smallInset) {
    FillRectWithColor(fillColor, r.left + kFrame, r.top + kFrame, w - 2 * kFrame, h - 2 * kFrame);
  } else if (!noFill) {
    // The insets are 7 on the left and 8 on the other sides; a width of w - 15 ends 8 short of the
    // right edge.
    FillRectWithColor(fillColor, r.left + 7, r.top + 8, w - 15, h - 16);
  }
}

void DrawNineSliceBoxI(const RectI& r, PackedColor fillColor, PackedColor frameColor, SurfaceAnim& box,
                       bool smallInset) {
  const Rect edges(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                   static_cast<float>(r.bottom));
  DrawNineSliceBox(edges, fillColor, box, frameColor, smallInset, false);
}
