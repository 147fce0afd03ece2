#pragma once

#include <cstdint>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "graphics/RectI.h"

// Moves both horizontal edges by dx and both vertical edges by dy.
void OffsetRectI(RectI& r, int32_t dx, int32_t dy);
void OffsetRectF(Rect& r, float dx, float dy);
// Grows the rectangle by dx on the left and right and by dy on the top and bottom.
void InflateRectI(RectI& r, int32_t dx, int32_t dy);

// Scales r in place about the anchor of the alignment (core/Alignment.h), which stays where it
// is. An unknown alignment reports "Unknown alignment" and leaves r unchanged.
void ScaleRectAroundAlignment(Rect& r, uint32_t alignment, const Vec2& scale);
