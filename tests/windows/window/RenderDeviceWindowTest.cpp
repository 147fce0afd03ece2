// The render device on the OpenGL backend, drawing into a real window; the pixels are read
// back from the frame before it is presented.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "GlWindowTest.h"
#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderStacks.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/gpu/RecordingBackend.h"

namespace {

class GlRenderDevice : public GlWindowTest {};

}  // namespace

TEST_F(GlRenderDevice, RectanglesOutlinesAndLinesLandWhereTheyShould) {
  Start(1);
  // Once the device is started, the app reports the vendor id the gpu layer found.
  EXPECT_EQ(GetApp()->GetGpuVendorId(), gpu::GetCaps().vendorId);
  // All four programs compile and link on this GPU.
  for (const ShaderProgram program : {ShaderProgram::ColorFill, ShaderProgram::ColoredTexture,
                                      ShaderProgram::VertexColoredTexture, ShaderProgram::NormalTexture}) {
    EXPECT_TRUE(GetShaderProgram(program).IsValid()) << static_cast<int>(program);
  }
  // 40 x 30 at (10, 20) covers x 10 to 49 and y 20 to 49; the checks probe both inner corners and
  // a pixel just past three edges.
  FillRectXYWH(10, 20, 40, 30, 0xFF0000FF);
  // A 2-pixel outline of x 100 to 159, y 20 to 59: (101, 21) lies on it, while the interior starts
  // at (102, 22).
  OutlineRectXYWH(100, 20, 60, 40, 0x00FF00FF, 2);
  // A line at y 100.5 runs through the centre of pixel row 100, so rows 98 and 102 stay black; the
  // blue is checked with a tolerance of 40.
  DrawLineSegment(0x0000FFFF, 10, 100.5f, 200, 100.5f);
  FillRectWithColor(0xFFFFFF80, 200, 150, 20, 20);  // half-transparent white over black
  FillRectWithColor(0xFFFF00FF, 250, 150, 20, 20, 45, Vec2(260, 160));
  ReadFrame();

  ExpectColor(10, 20, kRed);
  ExpectColor(49, 49, kRed);
  ExpectColor(50, 35, kBlack);
  ExpectColor(30, 50, kBlack);
  ExpectColor(9, 35, kBlack);

  ExpectColor(100, 20, kGreen);
  ExpectColor(101, 21, kGreen);
  ExpectColor(159, 59, kGreen);
  ExpectColor(158, 40, kGreen);
  ExpectColor(102, 22, kBlack);
  ExpectColor(130, 40, kBlack);

  ExpectColor(100, 100, kBlue, 40);
  ExpectColor(100, 98, kBlack);
  ExpectColor(100, 102, kBlack);

  // Alpha 0x80 blends white over black to 255 x 128 / 255 = 128 per channel, within 2.
  ExpectColor(210, 160, {128, 128, 128, 255}, 2);

  // The yellow square turned 45 degrees about its centre: its corners are cut off, and its
  // tips reach beyond the unturned square.
  ExpectColor(260, 160, {255, 255, 0, 255});
  // The unturned corner (250, 150) falls outside the turned square, so (251, 151) stays black; the
  // top tip reaches 160 - 10 x sqrt 2, about 145.9, so (260, 147) is yellow.
  ExpectColor(251, 151, kBlack);
  ExpectColor(260, 147, {255, 255, 0, 255});
  gpu::Frame();
}

TEST_F(GlRenderDevice, ScissorClipsWithYCountedFromTheTop) {
  Start(1);
  // The checks show the rect as x, y, width, height counted from the top: x 20 to 29 and y 30 to
  // 34 are painted, so the scissor was flipped to GL's bottom-up rows.
  PushClipRect({20, 30, 10, 5});
  FillRectWithColor(0xFFFFFFFF, 0, 0, kWidth, kHeight);
  PopClipRect();
  ReadFrame();
  ExpectColor(20, 30, {255, 255, 255, 255});
  ExpectColor(29, 34, {255, 255, 255, 255});
  ExpectColor(30, 30, kBlack);
  ExpectColor(20, 35, kBlack);
  ExpectColor(20, 29, kBlack);
}

TEST_F(GlRenderDevice, TexturedDrawsMultiplyTheSampleByTheColourEvenWithAZeroTransform) {
  Start(1);
  // A 2 x 1 texture: white, then mid grey (rows bottom-up, so v = 1 is the image's top row).
  const uint8_t texels[] = {255, 255, 255, 255, 128, 128, 128, 255};
  const gpu::TextureHandle texture =
      gpu::CreateTexture2D(2, 1, false, gpu::TextureFormat::RGBA8, gpu::Memory::Copy(texels, sizeof texels));
  ASSERT_TRUE(texture.IsValid());

  const auto drawTextured = [&](float x, PackedColor color) {
    gpu::TransientVertexBuffer vertices;
    ASSERT_TRUE(gpu::AllocTransientVertexBuffer(vertices, 4, PositionTexLayout()));
    // Each vertex is x, y, z, u, v; u runs 0 to 1 across 40 pixels, so with point sampling x 10
    // samples white and x 30 samples grey.
    const float quad[4][5] = {{x, 0, 0, 0, 1}, {x + 40, 0, 0, 1, 1}, {x, 40, 0, 0, 0}, {x + 40, 40, 0, 1, 0}};
    std::memcpy(vertices.data, quad, sizeof quad);
    gpu::SetVertexBuffer(vertices, 0, 4);
    gpu::SetTexture(0, GetRenderUniform(RenderUniform::Texture), texture, gpu::kSamplerPoint);
    SetColorUniform(color);
    SetBrightnessUniform(1);
    gpu::SetUniform(GetRenderUniform(RenderUniform::Hsl), GetColorTransformMatrix().m);
    gpu::SetState(gpu::kStateWriteRgb | gpu::kStateWriteA | gpu::kStateBlendAlpha | gpu::kStatePtTriStrip);
    SubmitWithProgram(GetShaderProgram(ShaderProgram::ColoredTexture));
  };
  drawTextured(0, 0xFFFFFFFF);  // the colour transform was never set: zero
  drawTextured(50, 0xFF0000FF);
  // From here on the transform is identity, and the white texel times blue still gives pure blue.
  SetColorTransformMatrix(Mat4::Identity());
  drawTextured(100, 0x0000FFFF);
  ReadFrame();

  ExpectColor(10, 20, {255, 255, 255, 255});
  ExpectColor(30, 20, {128, 128, 128, 255}, 1);
  ExpectColor(60, 20, kRed);
  // The grey texel times red: 128 in red, 0 in the others.
  ExpectColor(80, 20, {128, 0, 0, 255}, 1);
  ExpectColor(110, 20, kBlue);
  gpu::DestroyTexture(texture);
}

TEST_F(GlRenderDevice, EveryRendererTypeButNoneIsServedByOpenGL) {
  // Each listed type gets OpenGL and no recording; Start and ShutdownRenderDevice bracket each
  // pass, so the device is rebuilt for every type.
  for (const int32_t type : {1, 2, 4, 7, 8, 9}) {
    Start(type);
    EXPECT_EQ(gpu::GetRendererType(), gpu::RendererType::OpenGL) << type;
    EXPECT_EQ(gpu::GetRecording(), nullptr) << type;
    FillRectXYWH(5, 5, 10, 10, 0x00FF00FF);
    ReadFrame();
    ExpectColor(8, 8, kGreen);
    gpu::Frame();
    ShutdownRenderDevice();
  }
  // Type 0 leaves no renderer and a recording in place; TearDown shuts this last device down.
  Start(0);
  EXPECT_EQ(gpu::GetRendererType(), gpu::RendererType::None);
  EXPECT_NE(gpu::GetRecording(), nullptr);
}
