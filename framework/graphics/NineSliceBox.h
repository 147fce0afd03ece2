#pragma once

#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/RectI.h"
#include "graphics/SurfaceAnim.h"

// A box drawn from a grid of 3 x 3 frames of 10 x 10 pixels: the corner frames at the corners,
// the edge frames stretched along the edges, all in frameColor, and a fill instead of the
// centre frame. The fill covers the inside (10 pixels in) in fillColor; with smallInset it
// reaches closer to the edges (7 left, 8 top, 8 right, 8 bottom), or is left out with noFill.
void DrawNineSliceBox(const Rect& r, PackedColor fillColor, SurfaceAnim& box, PackedColor frameColor,
                      bool smallInset, bool noFill);
// The same for an integer rectangle, always filled.
void DrawNineSliceBoxI(const RectI& r, PackedColor fillColor, PackedColor frameColor, SurfaceAnim& box,
                       bool smallInset);
