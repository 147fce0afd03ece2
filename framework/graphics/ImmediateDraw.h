#pragma once

#include "core/Color.h"
#include "core/Rect.h"
#include "core/Vec2.h"
#include "graphics/RectI.h"

// Untextured rectangles, outlines and lines, each drawn at once with the "ColorFill" program,
// alpha-blended, turned by rotation degrees about centre (RenderDevice.h, SetDrawRotation).
// A fully transparent colour still submits a draw. None of them flushes the render batcher:
// batched quads still waiting are drawn after an untextured draw submitted later.

// One filled quad at (x, y) of size (w, h). With the application's pixel snapping on, the four
// numbers are first rounded up to whole pixels.
void FillRectWithColor(PackedColor color, float x, float y, float w, float h, float rotation = 0,
                       const Vec2& centre = Vec2());
void FillRect(const Rect& r, PackedColor color, float rotation = 0, const Vec2& centre = Vec2());
void FillRectI(const RectI& r, PackedColor color, float rotation = 0, const Vec2& centre = Vec2());
void FillRectXYWH(float x, float y, float w, float h, PackedColor color, float rotation = 0,
                  const Vec2& centre = Vec2());
void FillRectPosSize(const Vec2& pos, const Vec2& size, PackedColor color, float rotation = 0,
                     const Vec2& centre = Vec2());

// Four bars of the given thickness inside the box: top, bottom, then left and right between
// them.
void OutlineRectXYWH(float x, float y, float w, float h, PackedColor color, float thickness = 1,
                     float rotation = 0, const Vec2& centre = Vec2());
void OutlineRect(const Rect& r, PackedColor color, float thickness = 1, float rotation = 0,
                 const Vec2& centre = Vec2());
void OutlineRectPosSize(const Vec2& pos, const Vec2& size, PackedColor color, float thickness = 1,
                        float rotation = 0, const Vec2& centre = Vec2());

// One antialiased line from (x1, y1) to (x2, y2), not pixel-snapped. width is accepted and not
// used: lines are one pixel wide.
void DrawLineSegment(PackedColor color, float x1, float y1, float x2, float y2, float width = 1,
                     float rotation = 0, const Vec2& centre = Vec2());
