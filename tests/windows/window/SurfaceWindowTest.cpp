// Textures made by the texture packer at build time, drawn through the OpenGL backend into a
// real window and read back.
#include <windows.h>

#include <gtest/gtest.h>

#include "GlWindowTest.h"
#include "app/BaseApp.h"
#include "core/Alignment.h"
#include "graphics/RenderBatcher.h"
#include "graphics/ResourceManager.h"
#include "graphics/SurfaceAnim.h"
#include "support/TestApp.h"

namespace {

class GlSurface : public GlWindowTest {};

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
