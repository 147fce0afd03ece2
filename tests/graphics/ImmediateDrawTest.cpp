/*
 * Drives the immediate rectangle, outline and line helpers against a recording render device and
 * checks each recorded draw's program, state, vertices and colour uniform. RecordingRenderTest
 * supplies Draws(), the draws recorded so far, and QuadBox turns a filled quad back into x, y,
 * width and height. Pixel snapping is app state toggled through GetApp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderDevice.h"
#include "support/GraphicsHarness.h"

namespace {

using ImmediateDraw = RecordingRenderTest;

// The rectangle (x, y, width, height) spanned by a filled quad's four corners.
Rect QuadBox(const gpu::RecordedDraw& draw) {
  // Corners 0 and 3 are opposite: top-left and bottom-right in the fill's vertex order.
  const Vec3 first = draw.Position(0);
  const Vec3 last = draw.Position(3);
  return {first.x, first.y, last.x - first.x, last.y - first.y};
}

}  // namespace

TEST_F(ImmediateDraw, AFilledRectangleIsOneBlendedStripWithItsColour) {
  FillRectWithColor(0x11223344, 10, 20, 30, 40);
  ASSERT_EQ(Draws().size(), 1u);
  const gpu::RecordedDraw& draw = Draws()[0];
  EXPECT_EQ(draw.program, GetShaderProgram(ShaderProgram::ColorFill));
  EXPECT_EQ(draw.state, 0x000100400656500Fu);
  EXPECT_EQ(draw.layout.GetStride(), PositionLayout().GetStride());
  ASSERT_EQ(draw.vertexCount, 4u);
  const Vec3 corners[4] = {{10, 20, 0}, {40, 20, 0}, {10, 60, 0}, {40, 60, 0}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(draw.Position(i).x, corners[i].x) << i;
    EXPECT_EQ(draw.Position(i).y, corners[i].y) << i;
    EXPECT_EQ(draw.Position(i).z, 0) << i;
  }
  const gpu::RecordedUniform* color = draw.FindUniform("u_color");
  ASSERT_NE(color, nullptr);
  // The uniform takes bits 8 to 15, 16 to 23 and 24 to 31 as its first three components and the
  // low byte last, each divided by 255.
  EXPECT_FLOAT_EQ(color->value[0], 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(color->value[1], 0x22 / 255.0f);
  EXPECT_FLOAT_EQ(color->value[2], 0x11 / 255.0f);
  EXPECT_FLOAT_EQ(color->value[3], 0x44 / 255.0f);
}

TEST_F(ImmediateDraw, TransparentColoursStillDraw) {
  // The low byte, the uniform's fourth component, is zero, yet the fill is still recorded.
  FillRectWithColor(0xFFFFFF00, 0, 0, 5, 5);
  EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(ImmediateDraw, TheConvenienceFormsConvertToXYWH) {
  // Rect and RectI given (1, 2, 11, 22) must yield the same 10 x 20 box at (1, 2) as the XYWH and
  // position-size forms.
  FillRect(Rect(1, 2, 11, 22), 0xFF);
  FillRectI(RectI(1, 2, 11, 22), 0xFF);
  FillRectXYWH(1, 2, 10, 20, 0xFF);
  FillRectPosSize(Vec2(1, 2), Vec2(10, 20), 0xFF);
  ASSERT_EQ(Draws().size(), 4u);
  for (const gpu::RecordedDraw& draw : Draws()) {
    EXPECT_EQ(QuadBox(draw), Rect(1, 2, 10, 20));
  }
}

TEST_F(ImmediateDraw, PixelSnappingRoundsUp) {
  GetApp()->SetPixelSnap(true);
  // Snapping rounds each value up: 10.2 becomes 11, -0.5 becomes -0, 3.1 becomes 4.
  FillRectWithColor(0xFFFFFFFF, 10.2f, -0.5f, 3.1f, 4);
  EXPECT_EQ(QuadBox(Draws()[0]), Rect(11, -0.0f, 4, 4));
  EXPECT_EQ(Draws()[0].Position(0).x, 11);
  GetApp()->SetPixelSnap(false);
  FillRectWithColor(0xFFFFFFFF, 10.2f, 0, 1, 1);
  EXPECT_FLOAT_EQ(Draws()[1].Position(0).x, 10.2f);
}

TEST_F(ImmediateDraw, OutlinesAreFourBarsInside) {
  OutlineRectXYWH(0, 0, 100, 50, 0xFF, 2);
  OutlineRect(Rect(0, 0, 100, 50), 0xFF, 2);
  OutlineRectPosSize(Vec2(0, 0), Vec2(100, 50), 0xFF, 2);
  // For a 100 x 50 outline of thickness 2: full-width top and bottom bars, then side bars filling
  // the 46 rows between them, each call emitting the four in this order.
  const Rect bars[4] = {{0, 0, 100, 2}, {0, 48, 100, 2}, {0, 2, 2, 46}, {98, 2, 2, 46}};
  ASSERT_EQ(Draws().size(), 12u);
  for (size_t i = 0; i < Draws().size(); ++i) {
    EXPECT_EQ(QuadBox(Draws()[i]), bars[i % 4]) << i;
  }
}

TEST_F(ImmediateDraw, ALineIsTwoVerticesOfAnAntialiasedLineList) {
  DrawLineSegment(0xFF0000FF, 1, 2, 30, 40, 5, 45, Vec2(1, 2));
  ASSERT_EQ(Draws().size(), 1u);
  const gpu::RecordedDraw& draw = Draws()[0];
  EXPECT_EQ(draw.state, 0x020200400656500Fu);
  ASSERT_EQ(draw.vertexCount, 2u);
  EXPECT_EQ(draw.Position(0).x, 1);
  EXPECT_EQ(draw.Position(1).y, 40);
  EXPECT_NE(draw.model[0], 1);  // turned by 45 degrees
  GetApp()->SetPixelSnap(true);
  DrawLineSegment(0xFF0000FF, 1.5f, 2, 3, 4);
  EXPECT_EQ(Draws()[1].Position(0).x, 1.5f);  // lines are never snapped
}

TEST_F(ImmediateDraw, ARunOutOfTransientStorageDropsTheDraw) {
  gpu::TransientVertexBuffer hog;
  // The hog takes every available transient vertex, so the next fill gets none and records
  // nothing; after gpu::Frame a fill records again.
  const uint32_t all = gpu::GetAvailTransientVertexBuffer(UINT32_MAX, PositionLayout());
  ASSERT_TRUE(gpu::AllocTransientVertexBuffer(hog, all, PositionLayout()));
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);
  EXPECT_TRUE(Draws().empty());
  gpu::Frame();
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);
  EXPECT_EQ(Draws().size(), 1u);
}
