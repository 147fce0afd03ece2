/*
 * Checks the render device: starting it for a renderer type, and the vertex layouts, shader
 * programs and uniforms it builds. Other tests cover the shader folder used for each renderer and
 * how a missing or oversized shader file is refused. Further tests follow the orthographic view,
 * the colour, brightness and colour-transform uniforms, the model matrix for rotated fills and the
 * degrees for each screen orientation. Most tests run under the recording renderer and read back
 * its captured draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Mat4.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/ShaderLoading.h"
#include "graphics/gpu/ShaderFile.h"
#include "platform/FileSystem.h"
#include "support/FixtureFile.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/MvpackFixture.h"

namespace {

using RenderDevice = RecordingRenderTest;

// Finds a uniform on the most recent recorded draw. When the uniform is absent, the failure is
// recorded and a default uniform is returned, so callers can read values without a null check.
const gpu::RecordedUniform& UniformOfLastDraw(const char* name) {
  const gpu::RecordedUniform* uniform = gpu::GetRecording()->Draws().back().FindUniform(name);
  EXPECT_NE(uniform, nullptr) << name;
  static const gpu::RecordedUniform kMissing;
  return uniform != nullptr ? *uniform : kMissing;
}

}  // namespace

TEST(RenderDeviceStart, BuildsLayoutsProgramsUniformsAndTheView) {
  // The vendor id set on the recording is the one the application reports afterwards.
  gpu::SetRecordingVendorId(0x8086);
  LogCapture log;
  // The third argument 1 starts the OpenGL renderer; the next test passes 0 and gets no renderer.
  ASSERT_TRUE(InitRenderDevice(800, 600, 1));
  EXPECT_EQ(gpu::GetRendererType(), gpu::RendererType::OpenGL);
  EXPECT_EQ(GetApp()->GetGpuVendorId(), 0x8086);
  EXPECT_TRUE(log.Contains("********* CREATING NORMAL_TEXTURE PROGRAM ***********"));

  // Strides are in bytes: 12 for a position, 20 with two texture floats added, and 24 with four
  // colour bytes added to that. The 32-byte layout puts a 12-byte normal between position and
  // texture coordinates, so the texture coordinates start at offset 24.
  EXPECT_EQ(PositionLayout().GetStride(), 12);
  EXPECT_EQ(PositionTexLayout().GetStride(), 20);
  EXPECT_EQ(PositionTexColorLayout().GetStride(), 24);
  EXPECT_EQ(PositionNormalTexLayout().GetStride(), 32);
  EXPECT_EQ(PositionNormalTexLayout().Get(gpu::Attrib::TexCoord0).offset, 24);

  for (const ShaderProgram program : {ShaderProgram::ColorFill, ShaderProgram::ColoredTexture,
                                      ShaderProgram::VertexColoredTexture, ShaderProgram::NormalTexture}) {
    EXPECT_TRUE(GetShaderProgram(program).IsValid()) << static_cast<int>(program);
  }
  for (const RenderUniform uniform :
       {RenderUniform::Texture, RenderUniform::Color, RenderUniform::Brightness, RenderUniform::Hsl}) {
    EXPECT_TRUE(GetRenderUniform(uniform).IsValid()) << static_cast<int>(uniform);
  }
  const gpu::ViewState& view = gpu::GetViewState(0);
  EXPECT_EQ(view.width, 800);
  EXPECT_EQ(view.height, 600);
  EXPECT_EQ(view.mode, gpu::ViewMode::Sequential);
  EXPECT_FALSE(log.Contains("Invalid shader file"));

  // Shutting down invalidates the programs, and a second start afterwards still succeeds.
  ShutdownRenderDevice();
  EXPECT_FALSE(gpu::IsInitialized());
  EXPECT_FALSE(GetShaderProgram(ShaderProgram::ColorFill).IsValid());
  ASSERT_TRUE(InitRenderDevice(800, 600, 1));  // a video change restarts it
}

TEST(RenderDeviceStart, RendererNoneHasNoShaderFolderAndLogsNothing) {
  LogCapture log;
  ASSERT_TRUE(InitRenderDevice(800, 600, 0));
  EXPECT_EQ(gpu::GetRendererType(), gpu::RendererType::None);
  // With no renderer, no programs are built and there is no shader folder, so no load failure is
  // logged.
  EXPECT_FALSE(GetShaderProgram(ShaderProgram::ColorFill).IsValid());
  EXPECT_FALSE(log.Contains("Invalid shader file"));
  // Nothing is drawn with the invalid program, and nothing else is reported.
  SetupScreenInfo(800, 600, 1);
  FillRectWithColor(0xFFFFFFFF, 0, 0, 10, 10);
  EXPECT_TRUE(gpu::GetRecording()->Draws().empty());
}

TEST(ShaderLoading, FoldersByRendererType) {
  const struct {
    gpu::RendererType type;
    const char* folder;
  } cases[] = {
      {gpu::RendererType::Direct3D9, "shaders/windows/dx9/"},
      {gpu::RendererType::Direct3D11, "shaders/windows/dx11/"},
      {gpu::RendererType::Gnm, "shaders/windows/pssl/"},
      {gpu::RendererType::OpenGLES, "shaders/windows/essl/"},
      {gpu::RendererType::OpenGL, "shaders/windows/glsl/"},
      {gpu::RendererType::Vulkan, nullptr},
      {gpu::RendererType::None, nullptr},
      {gpu::RendererType::Metal, nullptr},
  };
  for (const auto& c : cases) {
    // Vulkan, None and Metal have no folder and return null.
    const char* folder = ShaderFolderForRenderer(c.type);
    EXPECT_STREQ(folder, c.folder) << static_cast<int>(c.type);
  }
}

TEST_F(RenderDevice, AMissingShaderFileIsLoggedAndMakesAnInvalidProgram) {
  LogCapture log;
  // The loader puts the OpenGL folder in front of the name and ".bin" after it, as the logged path
  // shows.
  EXPECT_FALSE(LoadShaderBinary("Missing.vs").IsValid());
  EXPECT_TRUE(log.Contains("Invalid shader file shaders/windows/glsl/Missing.vs.bin"));
  EXPECT_FALSE(LoadShaderProgram("Missing").IsValid());
}

TEST_F(RenderDevice, APackedShaderFileAnnouncingMoreThanItsHeaderTellsIsRefusedEarly) {
  const std::vector<uint8_t> shader = gpu::WriteShaderFile({gpu::ShaderStage::Vertex, {}, "void main() {}"});
  // The packed file announces 16 << 20 = 16777216 bytes of zeros, while the shader itself is far
  // smaller.
  const FixtureFile packed(GetAppBaseDirectory() + "shaders/windows/glsl/PackedZeros.vs.bin",
                           MvpackOfRepeatedFill(shader, 0, 16u << 20));
  LogCapture log;
  EXPECT_FALSE(LoadShaderBinary("PackedZeros.vs").IsValid());
  // The loader gives up before unpacking, naming the announced size and the at most shader.size()
  // bytes it can use.
  EXPECT_TRUE(
      log.Contains("MVPACK: the header announces 16777216 bytes; by its first bytes, the file's loader "
                   "can use at most " +
                   std::to_string(shader.size())));
}

TEST_F(RenderDevice, OrthoViewMapsPixelsWithYDown) {
  SetupScreenInfo(1024, 768, 1);
  SetupOrthoView();
  EXPECT_EQ(GetViewHeight(), 768);
  const gpu::ViewState& view = gpu::GetViewState(0);
  // The projection maps pixel (0, 0) to clip (-1, 1) and pixel (1024, 768) to (1, -1), so y grows
  // downwards; the view matrix is identity.
  const Vec3 topLeft = Mat4::TransformPoint(view.proj, Vec3(0, 0, 0));
  const Vec3 bottomRight = Mat4::TransformPoint(view.proj, Vec3(1024, 768, 0));
  EXPECT_FLOAT_EQ(topLeft.x, -1);
  EXPECT_FLOAT_EQ(topLeft.y, 1);
  EXPECT_FLOAT_EQ(bottomRight.x, 1);
  EXPECT_FLOAT_EQ(bottomRight.y, -1);
  EXPECT_EQ(view.view[0], 1);
  EXPECT_EQ(view.view[12], 0);
}

TEST_F(RenderDevice, ColorAndBrightnessUniforms) {
  SetColorUniform(0xFF000080);  // channel 3 full, alpha 128
  FillRectWithColor(0xFF000080, 0, 0, 1, 1);
  const gpu::RecordedUniform& color = UniformOfLastDraw("u_color");
  EXPECT_FLOAT_EQ(color.value[0], 0);
  EXPECT_FLOAT_EQ(color.value[1], 0);
  EXPECT_FLOAT_EQ(color.value[2], 1);
  // 128 / 255 = 0.50196.
  EXPECT_NEAR(color.value[3], 0.50196, 1e-5);

  const gpu::UniformHandle brightness = GetRenderUniform(RenderUniform::Brightness);
  ASSERT_TRUE(brightness.IsValid());
  const struct {
    float in;
    float out;
  } cases[] = {{1, 1}, {-1, 0}, {0, 0.5f}};
  // Brightness maps -1..1 onto 0..1 as (in + 1) / 2: -1 gives 0, 0 gives 0.5 and 1 stays 1. The
  // second component stays 0.
  for (const auto& c : cases) {
    SetBrightnessUniform(c.in);
    // ColorFill does not read u_brightness, so a textured program's draw shows it.
    gpu::TransientVertexBuffer vertices;
    // A one-vertex transient buffer is enough for the draw and its uniforms to be recorded.
    ASSERT_TRUE(gpu::AllocTransientVertexBuffer(vertices, 1, PositionTexLayout()));
    gpu::SetVertexBuffer(vertices, 0, 1);
    gpu::Submit(0, GetShaderProgram(ShaderProgram::ColoredTexture));
    const gpu::RecordedUniform& recorded = UniformOfLastDraw("u_brightness");
    EXPECT_EQ(recorded.value[0], c.out) << c.in;
    EXPECT_EQ(recorded.value[1], 0);
  }
}

TEST_F(RenderDevice, ColorTransformStartsZeroAndIsKept) {
  // The colour transform starts as all zeros rather than identity, and it keeps its value across a
  // shutdown.
  EXPECT_EQ(GetColorTransformMatrix()[0], 0);
  EXPECT_EQ(GetColorTransformMatrix()[15], 0);
  SetColorTransformMatrix(Mat4::Identity());
  EXPECT_EQ(GetColorTransformMatrix()[15], 1);
  ShutdownRenderDevice();
  EXPECT_EQ(GetColorTransformMatrix()[15], 1);
}

TEST_F(RenderDevice, DrawRotationTurnsClockwiseOnScreenAboutTheCentre) {
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1, 90, Vec2(10, 20));
  const Mat4& model = Draws().back().model;
  // A 90 degree turn about (10, 20) moves the point one pixel to the right onto the point one
  // pixel below.
  const Vec3 right = Mat4::TransformPoint(model, Vec3(11, 20, 0));
  EXPECT_NEAR(right.x, 10, 1e-5);
  EXPECT_NEAR(right.y, 21, 1e-5);  // x towards +y, which points down
  const Vec3 centre = Mat4::TransformPoint(model, Vec3(10, 20, 0));
  EXPECT_NEAR(centre.x, 10, 1e-5);
  EXPECT_NEAR(centre.y, 20, 1e-5);

  // With no rotation the model matrix stays identity.
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1, 0, Vec2(10, 20));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Draws().back().model[i], Mat4::Identity()[i]);
  }
}

TEST(RenderDeviceOrientation, DegreesPerOrientation) {
  const struct {
    int32_t orientation;
    float degrees;
  } cases[] = {{1, 0}, {2, 180}, {3, -90}, {4, 90}, {7, 0}};
  for (const auto& c : cases) {
    SetupScreenInfo(10, 10, c.orientation);
    EXPECT_EQ(GetOrientationDegrees(), c.degrees) << c.orientation;
  }
}
