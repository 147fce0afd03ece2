// Textures made by the texture packer at build time, drawn through the OpenGL backend into a
// real window and read back.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GlWindowTest.h"
#include "app/BaseApp.h"
#include "core/Alignment.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/Mvtxtr.h"
#include "graphics/RenderBatcher.h"
#include "graphics/ResourceManager.h"
#include "graphics/SurfaceAnim.h"
#include "graphics/gpu/Gpu.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

class GlSurface : public GlWindowTest {};

// Whether the current context offers buffers mapped for good: OpenGL 4.4, or its extension.
bool ContextOffersBufferStorage() {
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 4)) {
    return true;
  }
  const auto getStringi =
      reinterpret_cast<PFNGLGETSTRINGIPROC>(reinterpret_cast<void*>(wglGetProcAddress("glGetStringi")));
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; getStringi != nullptr && i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name != nullptr && std::strcmp(name, "GL_ARB_buffer_storage") == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(GlSurface, APackedPictureIsDrawnAtOnceAndBatchedWithItsPaddingLeftOut) {
  InitTestApp();
  Start(1);
  // 6 x 5 pixels: red and green across the top two rows; blue and half-transparent white below.
  SurfaceAnim* picture = AppResourceManager()->GetSurfaceResourceAnim("test/quadrants.mvtex", true);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->GetTextureWidth(), 8);
  picture->SetLinearFiltering(false);
  const Vec2 tenTimes(10, 10);
  picture->DrawScaled(10, 20, tenTimes, ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, 0, Vec2(), nullptr, false, false);
  picture->DrawScaled(100, 20, tenTimes, ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, 0, Vec2(), &GetGlobalBatcher(),
                      false, false);
  GetGlobalBatcher().SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  ReadFrame();

  for (const int left : {10, 100}) {
    ExpectColor(left + 5, 25, kRed);
    ExpectColor(left + 55, 35, kGreen);
    ExpectColor(left + 5, 65, kBlue);
    // Premultiplied white of alpha 128 over black.
    ExpectColor(left + 55, 65, {128, 128, 128, 255}, 1);
    ExpectColor(left + 65, 25, kBlack);  // right of the picture: padding is never drawn
    ExpectColor(left + 5, 75, kBlack);
  }
}

TEST_F(GlSurface, QuadsKeptOverFrameEndsAreDrawnWhateverTheFramesBetweenWrote) {
  InitTestApp();
  LogCapture log;
  Start(1);
  EXPECT_TRUE(log.Contains(ContextOffersBufferStorage() ? "vertices are written into mapped GPU memory"
                                                        : "vertices are uploaded per draw"));
  SurfaceAnim* picture = AppResourceManager()->GetSurfaceResourceAnim("test/quadrants.mvtex", true);
  ASSERT_NE(picture, nullptr);
  picture->SetLinearFiltering(false);
  const Rect redPixel(0, 0, 1, 1);
  const Rect bluePixel(0, 4, 1, 5);

  RenderBatcher kept;
  kept.AddTexturedQuad(picture, Rect(10, 20, 60, 70), redPixel, 0xFFFFFFFF);
  // More frames end than there are frames' storage; each writes other quads first.
  for (int frame = 0; frame < 4; ++frame) {
    RenderBatcher other;
    other.AddTexturedQuad(picture, Rect(100, 20, 150, 70), bluePixel, 0xFFFFFFFF);
    other.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
    gpu::Frame();
  }
  FillRectWithColor(0x000000FF, 0, 0, kWidth, kHeight);
  RenderBatcher other;
  other.AddTexturedQuad(picture, Rect(100, 20, 150, 70), bluePixel, 0xFFFFFFFF);
  other.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  kept.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  ReadFrame();

  ExpectColor(35, 45, kRed);
  ExpectColor(125, 45, kBlue);
  ExpectColor(80, 45, kBlack);
}

// Compressed pixels are never uploaded on OpenGL: a PVRTC texture keeps no storage of the size
// it declares, and draws as nothing over what lies beneath.
TEST_F(GlSurface, ACompressedTextureTakesNoStorageForItsSizeAndDrawsNothing) {
  InitTestApp();
  Start(1);
  PROCESS_MEMORY_COUNTERS before = {};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
  const uint16_t side = static_cast<uint16_t>(std::min<uint32_t>(gpu::GetCaps().maxTextureSize, 16384));
  const gpu::TextureHandle huge = gpu::CreateTexture2D(side, side, true, gpu::TextureFormat::PTC14A);
  ASSERT_TRUE(huge.IsValid());
  glFinish();
  PROCESS_MEMORY_COUNTERS after = {};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
  EXPECT_LT(after.PeakWorkingSetSize - before.PeakWorkingSetSize, size_t{64} << 20) << side << " x " << side;
  gpu::DestroyTexture(huge);

  const std::vector<uint8_t> file =
      OneLevelTextureFile(8, 8, MVTXTR_FORMAT_PVRTC_RGBA4, true, std::vector<uint8_t>(32, 0xFF));
  Surface pvrtc;
  ASSERT_TRUE(pvrtc.LoadImageFromMemory(file.data(), file.size()));
  FillRectXYWH(10, 10, 80, 80, 0xFFFFFFFF);
  pvrtc.DrawScaled(10, 10, Vec2(10, 10), ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, 0, Vec2(), nullptr, false, false);
  ReadFrame();
  ExpectColor(50, 50, {255, 255, 255, 255});
}
