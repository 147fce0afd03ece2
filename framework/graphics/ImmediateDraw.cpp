/*
 * Draws untextured shapes at once. Each shape becomes a small array of points that DrawColored
 * copies into a transient vertex buffer and submits with the ColorFill program. The state is
 * either the filled triangle-strip state or the antialiased line state. Every rectangle form
 * funnels into FillRectWithColor, where optional pixel snapping happens, and outlines are built
 * from four such fills. Each draw sets its own rotation and colour uniforms, so shapes need no
 * particular call order.
 */
#include "graphics/ImmediateDraw.h"

#include <cmath>
#include <cstring>

#include "graphics/RenderDevice.h"
#include "graphics/RenderStacks.h"
#include "graphics/gpu/Gpu.h"

namespace {

// Colour and alpha written and blended by source alpha, depth written, no depth test.
constexpr uint64_t kFillState = gpu::kStateWriteRgb | gpu::kStateWriteA | gpu::kStateWriteZ |
                                gpu::kStateBlendAlpha | gpu::kStatePtTriStrip;
// Same blending and writes as the fill, but the points are taken as line pairs and drawn
// antialiased.
constexpr uint64_t kLineState = gpu::kStateWriteRgb | gpu::kStateWriteA | gpu::kStateWriteZ |
                                gpu::kStateBlendAlpha | gpu::kStatePtLines | gpu::kStateLineAa;
// The composed state values are pinned, so a change to any gpu flag constant breaks the build
// rather than silently changing how shapes are blended.
static_assert(kFillState == 0x000100400656500F, "the filled-rectangle state");
static_assert(kLineState == 0x020200400656500F, "the line state");

// Submits the points as a ColorFill draw with the state.
template <size_t N>
void DrawColored(const float (&points)[N][3], uint64_t state, PackedColor color, float rotation,
                 const Vec2& centre) {
  gpu::TransientVertexBuffer vertices;
  // When no transient space can be had, the shape is dropped without a draw or any report.
  if (!gpu::AllocTransientVertexBuffer(vertices, N, PositionLayout())) {
    return;
  }
  // sizeof points covers all N points of three floats each, the position layout that the buffer
  // was allocated with.
  std::memcpy(vertices.data, points, sizeof points);
  gpu::SetVertexBuffer(vertices, 0, N);
  // Rotation and colour are uniforms of this one submit, so they are set on every draw.
  SetDrawRotation(rotation, centre);
  SetColorUniform(color);
  gpu::SetState(state);
  SubmitWithProgram(GetShaderProgram(ShaderProgram::ColorFill));
}

}  // namespace

void FillRectWithColor(PackedColor color, float x, float y, float w, float h, float rotation,
                       const Vec2& centre) {
  // Each value is rounded up on its own; x = 10.2 with w = 5.5 becomes x = 11, w = 6, so the right
  // edge moves from 15.7 to 17.
  if (IsPixelSnapping()) {
    x = std::ceil(x);
    y = std::ceil(y);
    w = std::ceil(w);
    h = std::ceil(h);
  }
  // The corner order top-left, top-right, bottom-left, bottom-right lets the triangle strip cover
  // the box with two triangles.
  const float corners[4][3] = {{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}};
  DrawColored(corners, kFillState, color, rotation, centre);
}

void FillRect(const Rect& r, PackedColor color, float rotation, const Vec2& centre) {
  FillRectWithColor(color, r.left, r.top, r.GetWidth(), r.GetHeight(), rotation, centre);
}

void FillRectI(const RectI& r, PackedColor color, float rotation, const Vec2& centre) {
  const Rect edges(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                   static_cast<float>(r.bottom));
  FillRect(edges, color, rotation, centre);
}

void FillRectXYWH(float x, float y, float w, float h, PackedColor color, float rotation, const Vec2& centre) {
  FillRectWithColor(color, x, y, w, h, rotation, centre);
}

void FillRectPosSize(const Vec2& pos, const Vec2& size, PackedColor color, float rotation,
                     const Vec2& centre) {
  FillRectWithColor(color, pos.x, pos.y, size.x, size.y, rotation, centre);
}

void OutlineRectXYWH(float x, float y, float w, float h, PackedColor color, float thickness, float rotation,
                     const Vec2& centre) {
  const float t = thickness;
  // Top and bottom bars span the full width, while the side bars start below the top bar and are h
  // - 2t tall; with w = h = 10 and t = 2 the sides cover y 2 to 8, so no corner is blended twice.
  FillRectWithColor(color, x, y, w, t, rotation, centre);
  FillRectWithColor(color, x, y + h - t, w, t, rotation, centre);
  FillRectWithColor(color, x, y + t, t, h - 2 * t, rotation, centre);
  FillRectWithColor(color, x + w - t, y + t, t, h - 2 * t, rotation, centre);
}

void OutlineRect(const Rect& r, PackedColor color, float thickness, float rotation, const Vec2& centre) {
  OutlineRectXYWH(r.left, r.top, r.GetWidth(), r.GetHeight(), color, thickness, rotation, centre);
}

void OutlineRectPosSize(const Vec2& pos, const Vec2& size, PackedColor color, float thickness, float rotation,
                        const Vec2& centre) {
  OutlineRectXYWH(pos.x, pos.y, size.x, size.y, color, thickness, rotation, centre);
}

// The unnamed parameter is the width, which the line state cannot use.
void DrawLineSegment(PackedColor color, float x1, float y1, float x2, float y2, float, float rotation,
                     const Vec2& centre) {
  const float ends[2][3] = {{x1, y1, 0}, {x2, y2, 0}};
  DrawColored(ends, kLineState, color, rotation, centre);
}
