/*
 * Checks that a nine-slice box is drawn as eight frames of a 3 x 3 sprite sheet plus one filled
 * rectangle. FrameLog stands in for the sheet and records every frame call. The fixture's
 * recording renderer captures the fill as a GPU draw, whose rectangle is then read back from its
 * vertices. Corners come unscaled, and edges are stretched across the gap between the corners.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Alignment.h"
#include "graphics/NineSliceBox.h"
#include "support/GraphicsHarness.h"

namespace {

// Remembers the frames it is asked to draw.
class FrameLog : public SurfaceAnim {
public:
  // One recorded frame: where it was placed, which cell of the sheet it used, its stretch and its
  // tint.
  struct Call {
    Vec2 at;
    int32_t column, row;
    Vec2 scale;  // (1, 1) for unscaled frames
    PackedColor color;
  };

  void DrawFrame(float x, float y, int32_t column, int32_t row, PackedColor color, float rotation,
                 const Vec2&) override {
    EXPECT_EQ(rotation, 0);
    calls.push_back({{x, y}, column, row, {1, 1}, color});
  }

  // Edges arrive here. The checks pin them to upper-left anchoring with no rotation, no flip and
  // no batcher, so each edge is drawn at once.
  void DrawFrameScaled(float x, float y, int32_t column, int32_t row, const Vec2& scale, uint32_t alignment,
                       PackedColor color, float rotation, const Vec2&, bool flipX, bool flipY,
                       RenderBatcher* batcher, float) override {
    EXPECT_EQ(alignment, ALIGNMENT_UPPER_LEFT);
    EXPECT_EQ(rotation, 0);
    EXPECT_FALSE(flipX || flipY);
    EXPECT_EQ(batcher, nullptr);  // drawn at once
    calls.push_back({{x, y}, column, row, scale, color});
  }

  std::vector<Call> calls;
};

using NineSliceBox = RecordingRenderTest;

// Reads the fill rectangle from vertices 0 and 3, relying on those two being opposite corners of
// the quad.
Rect FillOf(const gpu::RecordedDraw& draw) {
  const Vec3 first = draw.Position(0);
  const Vec3 last = draw.Position(3);
  return {first.x, first.y, last.x, last.y};
}

}  // namespace

TEST_F(NineSliceBox, CornersEdgesAndTheFill) {
  FrameLog box;
  // The frames are 10 pixels square here. Corners sit at 0 and 100 - 10 = 90 across, and edges
  // stretch 80 / 10 = 8 across and 20 / 10 = 2 down.
  DrawNineSliceBox(Rect(0, 0, 100, 40), 0x112233FF, box, 0xAABBCCFF, false, false);
  const struct {
    Vec2 at;
    int32_t column, row;
    Vec2 scale;
  } expected[] = {
      {{0, 0}, 0, 0, {1, 1}},  {{90, 0}, 2, 0, {1, 1}},  {{0, 30}, 0, 2, {1, 1}}, {{90, 30}, 2, 2, {1, 1}},
      {{10, 0}, 1, 0, {8, 1}}, {{10, 30}, 1, 2, {8, 1}}, {{0, 10}, 0, 1, {1, 2}}, {{90, 10}, 2, 1, {1, 2}},
  };
  ASSERT_EQ(box.calls.size(), std::size(expected));
  for (size_t i = 0; i < box.calls.size(); ++i) {
    EXPECT_EQ(box.calls[i].at, expected[i].at) << i;
    EXPECT_EQ(box.calls[i].column, expected[i].column) << i;
    EXPECT_EQ(box.calls[i].row, expected[i].row) << i;
    EXPECT_EQ(box.calls[i].scale, expected[i].scale) << i;
    EXPECT_EQ(box.calls[i].color, 0xAABBCCFFu) << i;
  }
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(FillOf(Draws()[0]), Rect(10, 10, 90, 30));
  // The fill colour 0x112233FF puts its top byte 0x11 in the third component of u_color.
  EXPECT_FLOAT_EQ(Draws()[0].FindUniform("u_color")->value[2], 0x11 / 255.0f);
}

TEST_F(NineSliceBox, SmallInsetFillsCloserToTheEdgesOrNotAtAll) {
  FrameLog box;
  // With the fifth argument true, the fill sits closer to the edges: 7 and 8 pixels in rather than
  // 10.
  DrawNineSliceBox(Rect(0, 0, 100, 40), 0xFF, box, 0xFF, true, false);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(FillOf(Draws()[0]), Rect(7, 8, 92, 32));
  DrawNineSliceBox(Rect(0, 0, 100, 40), 0xFF, box, 0xFF, true, true);
  EXPECT_EQ(Draws().size(), 1u);
  DrawNineSliceBox(Rect(0, 0, 100, 40), 0xFF, box, 0xFF, false, true);  // noFill needs smallInset
  EXPECT_EQ(Draws().size(), 2u);
  // Three boxes of eight frames each give 24 calls, including the box whose fill was skipped.
  EXPECT_EQ(box.calls.size(), 24u);
}

TEST_F(NineSliceBox, IntegerRectanglesAreAlwaysFilled) {
  FrameLog box;
  // The integer form takes the fill colour first and the frame colour second, and has no argument
  // for skipping the fill.
  DrawNineSliceBoxI(RectI(0, 0, 100, 40), 0xFF, 0x00FF00FF, box, true);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(FillOf(Draws()[0]), Rect(7, 8, 92, 32));
  EXPECT_EQ(box.calls[0].color, 0x00FF00FFu);
}
