/*
 * Checks the rectangle render component on a 20 x 10 box placed under a panel. The tests cover
 * where its fill lands and how the box's colour, colorMod and alpha combine, which draws each
 * visualStyle and border colour produce, when nothing is drawn, and how a border image takes over
 * from the plain fill. BoxDraws renders one frame and keeps the box's draws in the order they were
 * issued, so tests can compare each part's colour and rectangle by index.
 */
#include <gtest/gtest.h>

#include "components/RectRenderComponent.h"
#include "core/Color.h"
#include "entity/Entity.h"
#include "graphics/RenderDevice.h"
#include "support/GuiTest.h"

namespace {

constexpr char kBorderImage[] = "interface/nine_slice_box.mvtex";

// root { panel at (10, 10) { box at (5, 5) of 20 x 10 } }.
class RectRenderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    Entity* panel = AddEntity(root, "panel");
    panel->GetVar("pos2d")->SetVec2(Vec2(10, 10));
    box = AddEntity(panel, "box");
    box->GetVar("pos2d")->SetVec2(Vec2(5, 5));
    box->GetVar("size2d")->SetVec2(Vec2(20, 10));
    box->GetVar("color")->SetUInt32(kColor);
    rect = box->AddComponent(new RectRenderComponent());
  }

  std::vector<gpu::RecordedDraw> BoxDraws() {
    RenderFrame();
    return draws.Of(box);
  }

  static constexpr PackedColor kColor = 0x336699FF;
  Entity* box = nullptr;
  EntityComponent* rect = nullptr;
};

TEST_F(RectRenderComponentTest, TheBoxIsFilledAtItsCornerInTheModulatedColour) {
  box->GetVar("colorMod")->SetUInt32(0xFFFF00FF);
  box->GetVar("alpha")->SetFloat(0.5f);
  const std::vector<gpu::RecordedDraw> drawn = BoxDraws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].program, GetShaderProgram(ShaderProgram::ColorFill));
  // Panel (10, 10) plus box (5, 5) puts the corner at (15, 15), and the 20 x 10 size ends it at
  // (35, 25).
  EXPECT_EQ(QuadRect(drawn[0]), Rect(15, 15, 35, 25));
  // The expected colour comes from the same ModulateColor call, so the fill has to combine colour,
  // colorMod and alpha in that way.
  EXPECT_EQ(DrawColor(drawn[0]), ModulateColor(kColor, 0xFFFF00FF, 0.5f));
}

TEST_F(RectRenderComponentTest, EachVisualStyleDrawsItsParts) {
  constexpr PackedColor border = 0xFF0000FF;
  // The bevel's two edge colours are kColor blended 40 percent toward 0x000000FF and toward
  // 0xFFFFFFFF.
  const PackedColor shadow = LerpColor(kColor, 0x000000FF, 0.4f);
  const PackedColor light = LerpColor(kColor, 0xFFFFFFFF, 0.4f);
  // Each case lists the draw colours in order, the fill first when the style has one and then four
  // edge lines. Style 0 adds edges only with border 0xFF0000FF, style 1 draws the two bevel
  // colours, style 2 draws only the border, and style 2 with border 0xFFFFFF00 and style 3 draw
  // nothing.
  const struct {
    uint32_t style;
    PackedColor borderColor;
    std::vector<PackedColor> colours;
  } cases[] = {
      {0, 0xFFFFFF00, {kColor}},
      {0, border, {kColor, border, border, border, border}},
      {1, 0xFFFFFF00, {kColor, shadow, shadow, light, light}},
      {2, border, {border, border, border, border}},
      {2, 0xFFFFFF00, {}},
      {3, 0xFFFFFF00, {}},
  };
  for (const auto& c : cases) {
    // Only the component's style and border colour change between cases, so every case starts from
    // the same box.
    rect->GetVar("visualStyle")->SetUInt32(c.style);
    rect->GetVar("borderColor")->SetUInt32(c.borderColor);
    std::vector<PackedColor> colours;
    for (const gpu::RecordedDraw& draw : BoxDraws()) {
      colours.push_back(DrawColor(draw));
    }
    EXPECT_EQ(colours, c.colours) << "style " << c.style << ", border " << std::hex << c.borderColor;
  }
  // The bevel's lines lie on the box's edges: bottom, right, left, top.
  rect->GetVar("visualStyle")->SetUInt32(1);
  rect->GetVar("borderColor")->SetUInt32(0xFFFFFF00);
  const std::vector<gpu::RecordedDraw> bevel = BoxDraws();
  ASSERT_EQ(bevel.size(), 5u);
  // Each line's rect has zero thickness: the bottom runs from (15, 25) to (35, 25), and the right
  // from (35, 15) to (35, 25).
  EXPECT_EQ(QuadRect(bevel[1]), Rect(15, 25, 35, 25));
  EXPECT_EQ(QuadRect(bevel[2]), Rect(35, 15, 35, 25));
  EXPECT_EQ(QuadRect(bevel[3]), Rect(15, 15, 15, 25));
  EXPECT_EQ(QuadRect(bevel[4]), Rect(15, 15, 35, 15));
}

TEST_F(RectRenderComponentTest, NothingIsDrawnAtAlmostNoAlphaOrATransparentColour) {
  box->GetVar("alpha")->SetFloat(0.01f);
  // At alpha 0.01 the test expects no draw at all, not a faint one.
  EXPECT_TRUE(BoxDraws().empty());
  box->GetVar("alpha")->SetFloat(1);
  box->GetVar("color")->SetUInt32(0xFFFFFF00);
  EXPECT_TRUE(BoxDraws().empty());
}

TEST_F(RectRenderComponentTest, ABorderImageReplacesTheBoxUntilItsNameIsEmptied) {
  rect->GetVar("bmpBorderFileName")->SetText(kBorderImage);
  const std::vector<gpu::RecordedDraw> framed = BoxDraws();
  // The border image gives more than one draw, and the first is textured.
  ASSERT_GT(framed.size(), 1u);
  EXPECT_FALSE(framed[0].textures.empty()) << "the frame is drawn from the image";

  // Emptying the name goes back to a single untextured fill.
  rect->GetVar("bmpBorderFileName")->SetText("");
  const std::vector<gpu::RecordedDraw> plain = BoxDraws();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_TRUE(plain[0].textures.empty());
}

TEST_F(RectRenderComponentTest, ABorderImageNamedBeforeTheComponentCameWaitsForAChange) {
  Entity* other = AddEntity(root, "other");
  other->GetVar("size2d")->SetVec2(Vec2(40, 40));
  auto* early = new RectRenderComponent();
  early->GetVar("bmpBorderFileName")->SetText(kBorderImage);
  // The name was set before the component joined an entity, so the first frame still draws only
  // the plain fill, and setting the same name again is what loads the image.
  other->AddComponent(early);
  RenderFrame();
  EXPECT_EQ(draws.Of(other).size(), 1u);
  early->GetVar("bmpBorderFileName")->SetText(kBorderImage);
  RenderFrame();
  EXPECT_GT(draws.Of(other).size(), 1u);
}

}  // namespace
