/*
 * Tests the image and rectangle factories and the overlay setters against a 64 x 32 white texture
 * written as a fixture file for each test. Entities are built with or without a parent, and their
 * OverlayRender or RectRender variables are read back; delayed setters are driven by the fixture
 * clock. frameSize2d reports the loaded image size divided by the grid, which is how the tests see
 * whether a file actually loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityImageFactories.h"
#include "support/ComponentNames.h"
#include "support/FixtureFile.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TextureFixture.h"

namespace {

class EntityImageFactoriesTest : public GuiTest {
protected:
  // An image entity whose first file is not there.
  Entity* MakeMissingImage() {
    // Captures the logging of the failed load for the length of the call.
    LogCapture log;
    return MakeImage(root, "picture", "missing.mvtex", 5, 6);
  }

  Vec2 FrameSize(Entity* entity) {
    return entity->FindComponent("OverlayRender")->GetVar("frameSize2d")->GetVec2();
  }

  const FixtureFile image{FixturePath("kit_image.mvtex"), WriteMvtxtr(SolidImage(64, 32, 0xFFFFFFFF), false)};
};

TEST_F(EntityImageFactoriesTest, ARectangleIsAnUnnamedChildOfItsBounds) {
  Entity* rect = MakeRect(root, Vec2(10, 20), Vec2(30, 40), 255);
  EXPECT_EQ(rect->GetParent(), root);
  EXPECT_EQ(rect->GetName(), "");
  EXPECT_EQ(ComponentNames(rect), std::vector<std::string>{"RectRender"});
  EXPECT_EQ(rect->GetVar("pos2d")->GetVec2(), Vec2(10, 20));
  EXPECT_EQ(rect->GetVar("size2d")->GetVec2(), Vec2(30, 40));
  EXPECT_EQ(rect->GetVar("color")->GetUInt32(), 255u);

  // The bounds give size (20 - 50, 10 - 0) = (-30, 10), kept without correction. With no parent
  // the caller owns the entity, hence the unique_ptr.
  std::unique_ptr<Entity> loose(MakeRectFromBounds(nullptr, Rect(50, 0, 20, 10), 0xFFFFFFFF, 2));
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_EQ(loose->GetVar("size2d")->GetVec2(), Vec2(-30, 10)) << "stored as is";
  EXPECT_EQ(loose->FindComponent("RectRender")->GetVar("visualStyle")->GetUInt32(), 2u);
}

TEST_F(EntityImageFactoriesTest, AnImageLoadsItsFileAtItsPosition) {
  std::unique_ptr<Entity> picture(MakeImage(nullptr, "picture", image.Path(), 5, 6));
  EXPECT_EQ(ComponentNames(picture.get()), std::vector<std::string>{"OverlayRender"});
  EXPECT_EQ(picture->GetVar("pos2d")->GetVec2(), Vec2(5, 6));
  EXPECT_EQ(picture->GetGuiKind(), ENTITY_GUI_KIND_NONE);
  EXPECT_EQ(picture->FindComponent("OverlayRender")->GetVar("fileName")->GetText(), image.Path());
}

TEST_F(EntityImageFactoriesTest, AnImageButtonIsAnImageWithButtonComponents) {
  Entity* button = MakeImageButton(root, "ok", image.Path(), 1, 2);
  EXPECT_EQ(ComponentNames(button), (std::vector<std::string>{"OverlayRender", "TouchHandler", "Button2D"}));
  EXPECT_EQ(button->GetGuiKind(), ENTITY_GUI_KIND_IMAGE_BUTTON);
  EXPECT_EQ(button->GetVar("pos2d")->GetVec2(), Vec2(1, 2));
}

TEST_F(EntityImageFactoriesTest, AFileNameWithoutBasePathLoadsTheRightFileWithOrWithoutDelay) {
  // Each pass swaps the missing file for the fixture. frameSize2d stays (0, 0) until the delay has
  // passed, then becomes 64 x 32, and dontAddBasePath is set so the path is used as given.
  for (const uint32_t delay : {0u, 500u}) {
    Entity* picture = MakeMissingImage();
    EXPECT_EQ(SetOverlayFileName(picture, image.Path(), delay, false),
              picture->FindComponent("OverlayRender"));
    app.StepFor(delay == 0 ? 0 : delay - 20);
    if (delay != 0) {
      EXPECT_EQ(FrameSize(picture), Vec2(0, 0)) << "not before the delay";
      app.StepFor(40);
    }
    EXPECT_EQ(FrameSize(picture), Vec2(64, 32)) << delay;
    EXPECT_EQ(picture->FindComponent("OverlayRender")->GetVar("dontAddBasePath")->GetUInt32(), 1u) << delay;
  }
  // Both a null entity and an entity without OverlayRender give nullptr.
  EXPECT_EQ(SetOverlayFileName(nullptr, "x"), nullptr);
  EXPECT_EQ(SetOverlayFileName(AddEntity(root, "plain"), "x"), nullptr);
}

TEST_F(EntityImageFactoriesTest, AGridKeepsTheFrameUnlessOneIsGiven) {
  Entity* picture = MakeImage(root, "picture", image.Path(), 0, 0);
  EntityComponent* overlay = picture->FindComponent("OverlayRender");
  overlay->GetVar("dontAddBasePath")->SetUInt32(1);
  overlay->GetVar("fileName")->SetText(image.Path());
  overlay->GetVar("frameX")->SetUInt32(1);
  // A 2 x 1 grid halves the 64 width into 32 x 32 frames, and frameX stays 1 because no frame is
  // given.
  EXPECT_EQ(SetOverlayAnimGrid(picture, 2, 1), overlay);
  EXPECT_EQ(overlay->GetVar("totalFramesX")->GetUInt32(), 2u);
  EXPECT_EQ(FrameSize(picture), Vec2(32, 32));
  EXPECT_EQ(overlay->GetVar("frameX")->GetUInt32(), 1u);
  // When frames are given, they are written: frameX 0 and frameY 1.
  SetOverlayAnimGrid(picture, 2, 2, 0, 1);
  EXPECT_EQ(overlay->GetVar("frameX")->GetUInt32(), 0u);
  EXPECT_EQ(overlay->GetVar("frameY")->GetUInt32(), 1u);
}

TEST_F(EntityImageFactoriesTest, ADelayedFrameStopsTheFrameAnimationFirst) {
  Entity* picture = MakeMissingImage();
  EntityComponent* overlay = picture->FindComponent("OverlayRender");
  EntityComponent* animation = picture->AddComponent(new EntityComponent("ic_anim"));
  std::vector<std::string> order;
  // Change signals record the order of the first writes, ignoring repeated writes to the same
  // name.
  for (EntityComponent* component : {animation, overlay}) {
    for (const char* name : {"duration_ms", "frameX", "frameY"}) {
      component->Connect(component->GetVar(name)->ChangeSignal(), [&order, name](Variant*) {
        if (order.empty() || order.back() != name) {
          order.push_back(name);
        }
      });
    }
  }
  // With a 100 ms delay nothing is written at once. Afterwards ic_anim's duration_ms is written,
  // stopping the frame animation, before frameX and frameY.
  SetOverlayFrame(picture, 100, 1, 2);
  EXPECT_TRUE(order.empty());
  app.StepFor(120);
  EXPECT_EQ(order, (std::vector<std::string>{"duration_ms", "frameX", "frameY"}));
  EXPECT_EQ(overlay->GetVar("frameY")->GetUInt32(), 2u);

  // The flips and the unload flag are written straight to the overlay as 1 or 0.
  SetOverlayFlip(picture, true, false);
  SetOverlayUnloadOnKill(picture);
  EXPECT_EQ(overlay->GetVar("flipX")->GetUInt32(), 1u);
  EXPECT_EQ(overlay->GetVar("flipY")->GetUInt32(), 0u);
  EXPECT_EQ(overlay->GetVar("unloadImageAtOnKill")->GetUInt32(), 1u);
  // A null entity is ignored.
  SetOverlayUnloadOnKill(nullptr);
}

}  // namespace
