/*
 * Checks how SurfaceAnim cuts a picture into a grid of frames and draws one frame, and how
 * Surface3D draws a frame wrapped on a sphere. Draws are checked either as vertices collected in a
 * RenderBatcher or as immediate draws recorded by the fixture. Frame indices are passed column
 * first, then row. The padding cases turn batched texture coordinates back into picture pixels to
 * show which part of the picture a frame samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Alignment.h"
#include "graphics/DrawingState.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/Surface3D.h"
#include "support/FixtureFile.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

class FrameGridDraw : public RecordingRenderTest {
protected:
  void SetUp() override {
    RecordingRenderTest::SetUp();
    InitTestApp();
  }
};

// The source rectangle (in picture pixels) of a batched quad: its first and third vertices.
Rect SourceOf(const SurfaceAnim& anim, const RenderBatcher& batcher) {
  const RenderBatcher::Vertex& upperLeft = batcher.GetVertices().at(0);
  const RenderBatcher::Vertex& lowerRight = batcher.GetVertices().at(2);
  // u times the texture width gives x. v counts from the texture's bottom, so (1 - v) times the
  // height gives y from the top.
  const float width = static_cast<float>(anim.GetTextureWidth());
  const float height = static_cast<float>(anim.GetTextureHeight());
  return Rect(upperLeft.u * width, (1 - upperLeft.v) * height, lowerRight.u * width,
              (1 - lowerRight.v) * height);
}

void ExpectRectNear(const Rect& got, const Rect& expected, const char* what) {
  EXPECT_NEAR(got.left, expected.left, 1e-4) << what;
  EXPECT_NEAR(got.top, expected.top, 1e-4) << what;
  EXPECT_NEAR(got.right, expected.right, 1e-4) << what;
  EXPECT_NEAR(got.bottom, expected.bottom, 1e-4) << what;
}

}  // namespace

TEST_F(FrameGridDraw, AGridCutsThePictureIntoWholeFrames) {
  SurfaceAnim anim;
  ASSERT_TRUE(anim.CreateBlank(30, 31));
  EXPECT_EQ(anim.GetFrameWidth(), 30) << "a new picture is one frame";
  EXPECT_EQ(anim.GetFrameHeight(), 31);
  anim.SetFrameGrid(3, 3);
  // 30 / 3 gives 10 wide, and 31 / 3 rounds down to 10 high.
  EXPECT_EQ(anim.GetFrameWidth(), 10);
  EXPECT_EQ(anim.GetFrameHeight(), 10);
  anim.SetFrameSize(10, 10);
  // SetFrameSize works the other way: 30 / 10 and 31 / 10 both give 3.
  EXPECT_EQ(anim.GetColumns(), 3);
  EXPECT_EQ(anim.GetRows(), 3);
  anim.SetFrameGridFromPair(Vec2i(2, 1));
  // Two columns and one row give 15 x 31 frames, so the aspect is 15 / 31.
  EXPECT_EQ(anim.GetFrameWidth(), 15);
  EXPECT_FLOAT_EQ(anim.GetFrameAspect(), 15.0f / 31);
}

TEST_F(FrameGridDraw, EmptyGridsAndFramesAreRefused) {
  SurfaceAnim anim;
  ASSERT_TRUE(anim.CreateBlank(30, 30));
  anim.SetFrameGrid(3, 3);
  LogCapture log;
  // Each of these four calls has a zero or negative value, logs one line, and leaves the 3 x 3
  // grid of 10 x 10 frames unchanged.
  anim.SetFrameGrid(0, 3);
  anim.SetFrameGrid(3, -1);
  anim.SetFrameSize(0, 10);
  anim.SetFrameSize(10, -5);
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(anim.GetColumns(), 3);
  EXPECT_EQ(anim.GetRows(), 3);
  EXPECT_EQ(anim.GetFrameWidth(), 10);
  EXPECT_EQ(anim.GetFrameHeight(), 10);
}

TEST_F(FrameGridDraw, PaddingTrimsTheScreenLeftAndTopOfTheFrameAndFlipsMirrorIt) {
  SurfaceAnim anim;
  ASSERT_TRUE(anim.CreateBlank(30, 30));
  anim.SetFrameGrid(3, 3);
  const struct {
    const char* what;
    float padding;
    bool flipX, flipY;
    Rect source;
  } cases[] = {
      {"padding 0 means 1", 0, false, false, Rect(10.5f, 0.5f, 20, 10)},
      {"flipped across", 0, true, false, Rect(19.5f, 0.5f, 10, 10)},
      {"flipped down", 0, false, true, Rect(10.5f, 10, 20, 0.5f)},
      {"no padding", -1, false, false, Rect(10, 0, 20, 10)},
      {"padding 4", 4, false, false, Rect(12, 2, 20, 10)},
  };
  // Frame (1, 0) covers picture x 10 to 20 and y 0 to 10. Padding p trims p / 2 from the source's
  // left and top, with 0 taken as 1 and -1 as no trim, so padding 4 moves the corner to (12, 2). A
  // flip swaps the source edges, so the trim stays on the screen's left or top.
  for (const auto& c : cases) {
    RenderBatcher batcher;
    anim.DrawFrameScaled(100, 50, 1, 0, Vec2(2, 2), ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, 0, Vec2(), c.flipX,
                         c.flipY, &batcher, c.padding);
    ExpectRectNear(SourceOf(anim, batcher), c.source, c.what);
    // The right edge is 100 + 10 x 2 = 120 whatever the padding, so padding changes only what is
    // sampled.
    EXPECT_EQ(batcher.GetVertices().at(2).x, 120) << c.what;
  }
}

TEST_F(FrameGridDraw, FramesAreDrawnAtOnceWhenTurnedOrWithoutABatcher) {
  SurfaceAnim anim;
  ASSERT_TRUE(anim.CreateBlank(20, 10));
  anim.SetFrameGrid(2, 1);
  RenderBatcher batcher;
  // A 45-degree turn skips the batcher even though one is given and draws at once.
  anim.DrawFrameScaled(0, 0, 1, 0, Vec2(1, 1), ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, 45, Vec2(), false, false,
                       &batcher, -1);
  EXPECT_TRUE(batcher.GetVertices().empty());
  // The 20-wide picture sits in a 32-wide texture, so frame 1 spans u 10/32 to 20/32 and is drawn
  // 10 x 10 from (5, 6).
  anim.DrawFrame(5, 6, 1, 0, 0xFFFFFFFF, 0, Vec2());
  anim.DrawFrameScaled(0, 0, 1, 0, Vec2(0, 0), ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, 0, Vec2(), false, false,
                       nullptr, -1);
  ASSERT_EQ(Draws().size(), 2u) << "a scale of (0, 0) draws nothing";
  // Draw 0 is the turned frame, and draw 1 is this DrawFrame call.
  const gpu::RecordedDraw& frame = Draws()[1];
  EXPECT_EQ(frame.Position(0).x, 5);
  EXPECT_EQ(frame.Position(3).x, 15);
  EXPECT_EQ(frame.Position(3).y, 16);
  EXPECT_FLOAT_EQ(frame.TexCoord(0).x, 10.0f / 32);
  EXPECT_FLOAT_EQ(frame.TexCoord(3).x, 20.0f / 32);

  // A single frame draws the whole picture.
  anim.SetFrameGrid(1, 1);
  anim.DrawFrame(0, 0, 0, 0, 0xFFFFFFFF, 0, Vec2());
  EXPECT_FLOAT_EQ(Draws().back().TexCoord(3).x, 20.0f / 32);
}

TEST_F(FrameGridDraw, AReloadKeepsTheGrid) {
  const FixtureFile picture(FixturePath("grid.mvtex"), WriteMvtxtr(SolidImage(30, 20, 0xFFFFFFFF), false));
  SurfaceAnim anim;
  ASSERT_TRUE(anim.LoadImageFile(picture.Path(), false));
  anim.SetFrameGrid(3, 2);
  // Dropping the texture as a video change does and then drawing reloads it, and the grid set
  // before survives the reload.
  GetDrawingState().unloadSurfaces();
  anim.DrawFrame(0, 0, 2, 1, 0xFFFFFFFF, 0, Vec2());
  ASSERT_TRUE(anim.HasTexture());
  EXPECT_EQ(anim.GetColumns(), 3);
  EXPECT_EQ(anim.GetFrameWidth(), 10);
  EXPECT_EQ(anim.GetFrameHeight(), 10);

  // A new picture is one frame again; the counts stay.
  ASSERT_TRUE(anim.LoadImageFile(picture.Path(), false));
  EXPECT_EQ(anim.GetFrameWidth(), 30);
  EXPECT_EQ(anim.GetColumns(), 3);
}

TEST_F(FrameGridDraw, ASphereTurnsAboutTheCentreItIsGiven) {
  Surface3D sphere;
  ASSERT_TRUE(sphere.CreateBlank(64, 32));
  sphere.SetFrameGrid(2, 1);
  // Two columns make frame 1 the right half of the 64 x 32 picture. It is drawn at (100, 100) and
  // turned 90 degrees about (200, 150).
  sphere.DrawFrame(100, 100, 1, 0, 0xFFFFFFFF, 90, Vec2(200, 150));
  ASSERT_EQ(Draws().size(), 1u);
  const gpu::RecordedDraw& draw = Draws()[0];
  EXPECT_EQ(draw.program, GetShaderProgram(ShaderProgram::NormalTexture));
  EXPECT_EQ(draw.vertexCount, 169u);
  EXPECT_EQ(draw.indices.size(), 792u);
  EXPECT_EQ(draw.state, 0x400000000Fu | 0x6565000u);
  // The model matrix must leave the rotation centre where it is.
  const Vec3 centre = Mat4::TransformPoint(draw.model, Vec3(200, 150, 0));
  EXPECT_NEAR(centre.x, 200, 1e-3);
  EXPECT_NEAR(centre.y, 150, 1e-3);
  // The first ring is the pole at y + radius with the frame's top edge; the last vertex is the
  // other pole, at the frame's lower right corner.
  EXPECT_NEAR(draw.Position(0).x, 100, 1e-3);
  EXPECT_NEAR(draw.Position(0).y, 132, 1e-3);
  EXPECT_NEAR(draw.Position(168).y, 68, 1e-3);
  // u starts at 0.5, frame 1's left edge, and ends at 1, the picture's right edge.
  EXPECT_FLOAT_EQ(draw.TexCoord(0).x, 0.5f);
  EXPECT_FLOAT_EQ(draw.TexCoord(0).y, 1);
  EXPECT_FLOAT_EQ(draw.TexCoord(168).x, 1);
  EXPECT_NEAR(draw.TexCoord(168).y, 0, 1e-6);
}

TEST_F(FrameGridDraw, ADisabledOrFlatSphereDrawsNothing) {
  Surface3D sphere;
  ASSERT_TRUE(sphere.CreateBlank(16, 16));
  // A zero scale draws nothing, and after SetSphereDrawingDisabled(true) neither kind of draw
  // records anything.
  sphere.DrawFrameScaled(0, 0, 0, 0, Vec2(0, 0), 0, 0xFFFFFFFF, 0, Vec2(), false, false, nullptr, 0);
  sphere.SetSphereDrawingDisabled(true);
  sphere.DrawFrame(0, 0, 0, 0, 0xFFFFFFFF, 0, Vec2());
  sphere.DrawFrameScaled(0, 0, 0, 0, Vec2(1, 1), 0, 0xFFFFFFFF, 0, Vec2(), false, false, nullptr, 0);
  EXPECT_TRUE(Draws().empty());
}
