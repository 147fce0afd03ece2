/*
 * Tests that an underline component draws one two-vertex line for its entity and that alpha and
 * visibility control it. LinkDraws renders a frame and returns only the link's draws, so each call
 * sees a fresh frame.
 */
#include <gtest/gtest.h>

#include "components/UnderlineRenderComponent.h"
#include "entity/Entity.h"
#include "support/GuiTest.h"

namespace {

class UnderlineRenderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    link = AddEntity(root, "link");
    link->GetVar("pos2d")->SetVec2(Vec2(10, 20));
    link->GetVar("size2d")->SetVec2(Vec2(100, 16));
    link->AddComponent(new UnderlineRenderComponent());
  }

  std::vector<gpu::RecordedDraw> LinkDraws() {
    RenderFrame();
    return draws.Of(link);
  }

  Entity* link = nullptr;
};

// The box spans y 20 to 36, so the line lies at y = 37 from x = 10 to 110, in opaque white.
TEST_F(UnderlineRenderComponentTest, ALineOnePixelBelowTheBoxAsLongAsItIsWide) {
  const std::vector<gpu::RecordedDraw> drawn = LinkDraws();
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].vertexCount, 2u);
  EXPECT_EQ(drawn[0].Position(0), Vec3(10, 37, 0));
  EXPECT_EQ(drawn[0].Position(1), Vec3(110, 37, 0));
  EXPECT_EQ(DrawColor(drawn[0]), 0xFFFFFFFFu);
}

TEST_F(UnderlineRenderComponentTest, TheAlphaFadesItAndNothingIsDrawnTransparentOrHidden) {
  // Alpha 0.5 gives 0x7F in the color's last byte, 127 out of 255; alpha 0 and visible 0 each draw
  // nothing.
  link->GetVar("alpha")->SetFloat(0.5f);
  std::vector<gpu::RecordedDraw> drawn = LinkDraws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(DrawColor(drawn[0]), 0xFFFFFF7Fu);

  link->GetVar("alpha")->SetFloat(0);
  EXPECT_TRUE(LinkDraws().empty());

  link->GetVar("alpha")->SetFloat(1);
  link->GetVar("visible")->SetUInt32(0);
  EXPECT_TRUE(LinkDraws().empty());
}

}  // namespace
