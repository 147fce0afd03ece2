/*
 * Exercises the overlay component on a picture entity that sits one level under a panel. The tests
 * check how the loaded image or frame sets the entity's size, where and in what colour the frame
 * is drawn, and when drawing is skipped. They also check how listed animation frames advance and
 * what happens to surfaces that are handed over or cached. SetUp builds the tree and the shared
 * image file is written once per fixture. The helpers either read the component's variables or
 * render one frame and keep only the picture's draws. A test has to give the component an image,
 * through LoadImage or SetSurface, before it expects a size or draws, because cutting frames
 * without one only logs an error.
 */
#include <gtest/gtest.h>

#include "components/OverlayRenderComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/SurfaceAnim.h"
#include "support/FixtureFile.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TextureFixture.h"

namespace {

// root { panel at (100, 100) { picture at (10, 20) } }; the image is 64 x 32.
class OverlayRenderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    Entity* panel = AddEntity(root, "panel");
    panel->GetVar("pos2d")->SetVec2(Vec2(100, 100));
    picture = AddEntity(panel, "picture");
    picture->GetVar("pos2d")->SetVec2(Vec2(10, 20));
    overlay = static_cast<OverlayRenderComponent*>(picture->AddComponent(new OverlayRenderComponent()));
    overlay->GetVar("dontAddBasePath")->SetUInt32(1);
  }

  void LoadImage() { overlay->GetVar("fileName")->SetText(image.Path()); }

  // CallFunction takes a non-const list pointer, so the arguments are copied into a local list
  // first.
  void Call(const char* command, const VariantList& arguments) {
    VariantList list(arguments);
    overlay->GetVariables().CallFunction(command, &list);
  }

  Vec2 EntitySize() { return picture->GetVar("size2d")->GetVec2(); }
  Vec2 FrameSize() { return overlay->GetVar("frameSize2d")->GetVec2(); }
  Vec2i Frame() {
    return Vec2i(static_cast<int32_t>(overlay->GetVar("frameX")->GetUInt32()),
                 static_cast<int32_t>(overlay->GetVar("frameY")->GetUInt32()));
  }

  // Renders one frame and keeps only the draws recorded for the picture, so the panel's and root's
  // draws don't count.
  std::vector<gpu::RecordedDraw> PictureDraws() {
    RenderFrame();
    return draws.Of(picture);
  }

  const FixtureFile image{FixturePath("overlay.mvtex"), WriteMvtxtr(SolidImage(64, 32, 0xFFFFFFFF), false)};
  Entity* picture = nullptr;
  OverlayRenderComponent* overlay = nullptr;
};

TEST_F(OverlayRenderComponentTest, TheEntitysSizeFollowsTheFrameAndTheScale) {
  picture->GetVar("scale2d")->SetVec2(Vec2(2, 2));
  LoadImage();
  // Scale multiplies the image size: 64 x 32 at scale 2 gives an entity of 128 x 64, while
  // frameSize2d keeps the unscaled 64 x 32.
  EXPECT_EQ(EntitySize(), Vec2(128, 64));
  EXPECT_EQ(FrameSize(), Vec2(64, 32));
  // Cutting into 2 x 1 frames halves the width, giving a frame of 32 x 32 and, at scale 2, an
  // entity of 64 x 64.
  Call("SetupAnim", MakeVariantList2(Variant(uint32_t{2}), Variant(uint32_t{1})));
  EXPECT_EQ(EntitySize(), Vec2(64, 64));
  EXPECT_EQ(FrameSize(), Vec2(32, 32));
  EXPECT_EQ(overlay->GetVar("totalFramesX")->GetUInt32(), 2u);
  // A later scale change resizes the entity from the current frame, which is 32 x 32 at scale 1.
  picture->GetVar("scale2d")->SetVec2(Vec2(1, 1));
  EXPECT_EQ(EntitySize(), Vec2(32, 32));
  // SetupAnimBySize takes a frame's pixel size, 16 x 8, instead of frame counts.
  Call("SetupAnimBySize", MakeVariantList2(Variant(uint32_t{16}), Variant(uint32_t{8})));
  EXPECT_EQ(FrameSize(), Vec2(16, 8));
}

TEST_F(OverlayRenderComponentTest, CuttingBeforeAnImageIsSetIsReportedAndChangesNothing) {
  // Both commands report through the same message, which names SetupAnim.
  for (const char* command : {"SetupAnim", "SetupAnimBySize"}) {
    LogCapture log;
    Call(command, MakeVariantList2(Variant(uint32_t{2}), Variant(uint32_t{1})));
    EXPECT_TRUE(log.Contains("ERROR: OverlayRenderComponent::SetupAnim: Must load an image first"))
        << command;
  }
  // No frame variables are created, so totalFramesX is absent rather than zero.
  EXPECT_EQ(overlay->GetVariables().FindVar("totalFramesX"), nullptr);
  EXPECT_EQ(FrameSize(), Vec2(0, 0));
}

TEST_F(OverlayRenderComponentTest, TheFrameIsDrawnAtTheEntitysCornerTintedByTheChosenModulator) {
  LoadImage();
  picture->GetVar("colorMod")->SetUInt32(0xFF0000FF);
  std::vector<gpu::RecordedDraw> drawn = PictureDraws();
  ASSERT_EQ(drawn.size(), 1u);
  // The quad starts at the panel's (100, 100) plus the picture's (10, 20) and spans the 64 x 32
  // image, from (110, 120) to (174, 152).
  EXPECT_EQ(QuadRect(drawn[0]), Rect(110, 120, 174, 152));
  EXPECT_EQ(DrawColor(drawn[0]), 0xFF0000FFu);

  // With usePersonalColorMod set, the component's own colorMod replaces the entity's.
  overlay->GetVar("usePersonalColorMod")->SetUInt32(1);
  overlay->GetVar("colorMod")->SetUInt32(0x00FF00FF);
  drawn = PictureDraws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(DrawColor(drawn[0]), 0x00FF00FFu);
}

TEST_F(OverlayRenderComponentTest, OnlyAnUnturnedImageAboveTheScreenIsLeftOut) {
  LoadImage();
  // The panel's y of 100 plus -200 puts the image at -100 to -68, wholly above the screen.
  picture->GetVar("pos2d")->SetVec2(Vec2(10, -200));
  EXPECT_TRUE(PictureDraws().empty());
  // Turning the image keeps it drawn in the same place, so the culling applies only to unrotated
  // images.
  picture->GetVar("rotation")->SetFloat(45);
  EXPECT_EQ(PictureDraws().size(), 1u);
}

TEST_F(OverlayRenderComponentTest, NothingIsDrawnHiddenAtAlmostNoAlphaOrWithoutAnImage) {
  EXPECT_TRUE(PictureDraws().empty());
  LoadImage();
  picture->GetVar("visible")->SetUInt32(0);
  EXPECT_TRUE(PictureDraws().empty());
  picture->GetVar("visible")->SetUInt32(1);
  // The entity is visible here, yet the test expects an alpha of 0.01 to draw nothing.
  picture->GetVar("alpha")->SetFloat(0.01f);
  EXPECT_TRUE(PictureDraws().empty());
  // A file name that can't be found leaves no image, and the test expects nothing to be drawn even
  // at full alpha.
  overlay->GetVar("fileName")->SetText(FixturePath("missing.mvtex"));
  picture->GetVar("alpha")->SetFloat(1);
  EXPECT_TRUE(PictureDraws().empty());
}

TEST_F(OverlayRenderComponentTest, ListedFramesTakeTurnsEachSecondAndAtMostSixAreTaken) {
  LoadImage();
  // Eight frames across, so every frame the list names, 1 to 6 in x, exists on the sheet.
  Call("SetupAnim", MakeVariantList2(Variant(uint32_t{8}), Variant(uint32_t{1})));
  VariantList frames;
  frames[0].SetUInt32(9);  // more than a list can hold
  // Each remaining slot names frame (i, 0), so the listed sequence is 1, 2, 3 and onward.
  for (int i = 1; i < VariantList::kSize; ++i) {
    frames[i].SetVec2(Vec2(static_cast<float>(i), 0));
  }
  Call("SetupAnimFrames", frames);
  std::vector<int32_t> shown;
  // The expected run 2, 3, 4, 5, 6, 1, 2 moves one step a second from the first listed frame and
  // wraps after the sixth, so the count of 9 doesn't widen the cycle.
  for (int second = 0; second < 7; ++second) {
    app.StepFor(1000, 100);
    shown.push_back(Frame().x);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{2, 3, 4, 5, 6, 1, 2}));

  // Removing the list stops the stepping, and the last frame reached, 2, stays after another
  // second.
  Call("RemoveAnimFrames", VariantList());
  app.StepFor(1000, 100);
  EXPECT_EQ(Frame().x, 2) << "the frame of the moment stays";
}

TEST_F(OverlayRenderComponentTest, ASurfaceHandedOverIsOwnedAndSettingItAgainChangesNothing) {
  auto* surface = new SurfaceAnim();
  ASSERT_TRUE(surface->CreateBlank(16, 16));
  // Setting the same pointer again must not free it, because the size check and the draw below
  // still use it.
  overlay->SetSurface(surface, true);
  overlay->SetSurface(surface, true);
  // The entity takes the surface's 16 x 16 size.
  EXPECT_EQ(EntitySize(), Vec2(16, 16));
  EXPECT_EQ(PictureDraws().size(), 1u);
  auto* second = new SurfaceAnim();
  ASSERT_TRUE(second->CreateBlank(8, 8));
  overlay->SetSurface(second, true);  // deletes the first (ASan would see it leak otherwise)
  EXPECT_EQ(EntitySize(), Vec2(8, 8));
}

TEST_F(OverlayRenderComponentTest, AFileNamedBeforeTheComponentCameWaitsForAChange) {
  Entity* other = AddEntity(root, "other");
  auto* early = new OverlayRenderComponent();
  early->GetVar("dontAddBasePath")->SetUInt32(1);
  // The name is set while the component has no entity, and the test expects no load until the
  // variable is set again.
  early->GetVar("fileName")->SetText(image.Path());
  other->AddComponent(early);
  EXPECT_EQ(early->GetSurface(), nullptr);
  // Setting the same text again after attaching triggers the load.
  early->GetVar("fileName")->SetText(image.Path());
  EXPECT_NE(early->GetSurface(), nullptr);
}

TEST_F(OverlayRenderComponentTest, ADyingComponentReleasesTheTextureWhenAsked) {
  LoadImage();
  // The pointer is read before the component goes so that it can be checked afterwards, since the
  // cached surface outlives the component.
  SurfaceAnim* surface = overlay->GetSurface();
  overlay->GetVar("unloadImageAtOnKill")->SetUInt32(1);
  // Removing the component by name runs its kill handling, which releases the texture because
  // unloadImageAtOnKill is set.
  picture->DeleteComponentByName("OverlayRender");
  EXPECT_FALSE(surface->HasTexture());
  EXPECT_TRUE(surface->IsLoaded()) << "the cached surface itself stays, to reload from its file";
}

}  // namespace
