/*
 * Tests the layout helpers that turn an entity's pos2d, size2d, alignment and scale2d variables
 * into screen positions, tree bounds, scales and font choices. Each test builds boxes under the
 * fixture's root with Add, calls one helper and compares the vectors or rects it yields or leaves
 * on the entity. Table tests clear the root after each case so earlier boxes cannot widen later
 * bounds. FontChoiceTest loads two box fonts first, so every line height and scale in its
 * expectations is exact arithmetic against a 640 x 480 screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Alignment.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityLayout.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"

namespace {

// A box of the size at the position; a child of the parent when one is given.
struct Box {
  Vec2 position;
  Vec2 size;
};

class EntityLayoutTest : public GuiTest {
protected:
  // Names every box "box" and writes only position and size; each test sets alignment and scale2d
  // itself where a case needs them.
  Entity* Add(Entity* parent, const Box& box) {
    Entity* entity = AddEntity(parent, "box");
    entity->GetVar("pos2d")->SetVec2(box.position);
    entity->GetVar("size2d")->SetVec2(box.size);
    return entity;
  }
};

// Centre alignment on the 50 x 50 panel would move the cell by 25 each way if it counted, so the
// plain sum (1,1) + (10,20) + (3,4) = (14,25) shows alignment is skipped; the root check shows the
// walk up to the root reads pos2d without creating it there.
TEST_F(EntityLayoutTest, AccumulateScreenPosAddsPositionsWithoutCreatingAny) {
  Entity* panel = Add(root, {Vec2(10, 20), Vec2(50, 50)});
  panel->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  Entity* cell = AddEntity(panel, "cell");
  cell->GetVar("pos2d")->SetVec2(Vec2(3, 4));
  Vec2 position(1, 1);
  AccumulateScreenPos(cell, position);
  EXPECT_EQ(position, Vec2(14, 25)) << "alignment is ignored";
  EXPECT_EQ(root->GetVariables().FindVar("pos2d"), nullptr);
  // A null entity adds nothing and leaves the running position as it was.
  AccumulateScreenPos(nullptr, position);
  EXPECT_EQ(position, Vec2(14, 25));
}

// Traced: the centred 40 x 20 panel at (100,100) has its corner at (80,90); the bottom-right cell
// of size 10 at (5,5) starts at (-5,-5) from there, giving (75,85). A second argument is added
// after alignment, so (1,1) puts the panel at (81,91).
TEST_F(EntityLayoutTest, ScreenPositionsTakeEachAlignmentIntoAccount) {
  Entity* panel = Add(root, {Vec2(100, 100), Vec2(40, 20)});
  panel->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  Entity* cell = Add(panel, {Vec2(5, 5), Vec2(10, 10)});
  cell->GetVar("alignment")->SetUInt32(ALIGNMENT_BOTTOM_RIGHT);
  EXPECT_EQ(GetEntityScreenPos(cell), Vec2(80 - 5, 90 - 5));
  EXPECT_EQ(GetEntityScreenPos(panel, Vec2(1, 1)), Vec2(81, 91));
  EXPECT_EQ(RemoveAlignmentOffset(Vec2(0, 0), root), Vec2(0, 0));
}

// Rects here are left, top, right, bottom. outside starts each case at (-1,-1) and keeps that
// value in the cases whose own box has a size; the two empty boxes write (10,10) and (0,0) into
// it.
TEST_F(EntityLayoutTest, TreeBounds) {
  const struct {
    const char* what;
    Box entity;
    uint32_t alignment;
    bool atOrigin;
    std::vector<Box> children;
    Rect bounds;
    Vec2 outside;
  } cases[] = {
      {"a child sticking out",
       {Vec2(7, 7), Vec2(100, 50)},
       0,
       true,
       {{Vec2(90, 40), Vec2(20, 20)}},
       Rect(0, 0, 110, 60),
       Vec2(-1, -1)},
      {"an empty box outside its child",
       {Vec2(10, 10), Vec2(0, 0)},
       0,
       false,
       {{Vec2(20, 20), Vec2(30, 30)}},
       Rect(20, 20, 50, 50),
       Vec2(10, 10)},
      {"an empty box inside its child",
       {Vec2(10, 10), Vec2(0, 0)},
       0,
       false,
       {{Vec2(0, 0), Vec2(50, 50)}},
       Rect(0, 0, 50, 50),
       Vec2(0, 0)},
      {"an aligned box",
       {Vec2(100, 100), Vec2(100, 50)},
       ALIGNMENT_CENTER,
       false,
       {},
       Rect(50, 75, 150, 125),
       Vec2(-1, -1)},
      {"siblings",
       {Vec2(0, 0), Vec2(10, 10)},
       0,
       true,
       {{Vec2(-5, 0), Vec2(5, 5)}, {Vec2(0, 30), Vec2(5, 5)}},
       Rect(-5, 0, 10, 35),
       Vec2(-1, -1)},
  };
  // The alignment is set even when it is 0, so every case states it explicitly.
  for (const auto& c : cases) {
    Entity* entity = Add(root, c.entity);
    entity->GetVar("alignment")->SetUInt32(c.alignment);
    for (const Box& child : c.children) {
      Add(entity, child);
    }
    Vec2 outside(-1, -1);
    // "siblings" traced: the box at the origin covers 0..10, the children -5..0 and 0..5 across
    // and 0..5 and 30..35 down, so the union is (-5, 0, 10, 35).
    EXPECT_EQ(MeasureEntityTreeBounds(entity, &outside, c.atOrigin), c.bounds) << c.what;
    EXPECT_EQ(outside, c.outside) << c.what;
    root->DeleteAllChildren();
  }
}

// The grandchild's right edge is 200 + 5 = 205, not 10 + 200 + 5, so a descendant's pos2d is not
// added to its parent's; its bottom of 5 stays inside the panel's 50.
TEST_F(EntityLayoutTest, TreeBoundsTakeEachDescendantAtItsOwnPosition) {
  Entity* panel = Add(root, {Vec2(0, 0), Vec2(100, 50)});
  Entity* row = Add(panel, {Vec2(10, 10), Vec2(10, 10)});
  Add(row, {Vec2(200, 0), Vec2(5, 5)});
  EXPECT_EQ(MeasureEntityTreeBounds(panel, nullptr, true), Rect(0, 0, 205, 50));
}

// Stretching scales each axis to the target alone: 20 / 64 = 0.3125 and 20 / 32 = 0.625. Keeping
// the aspect takes the larger ratio to cover the target and the smaller to fit inside it; for the
// 100 x 20 box the ratios are 100 / 64 = 1.5625 and 20 / 32 = 0.625.
TEST_F(EntityLayoutTest, ScalingToASize) {
  const struct {
    const char* what;
    Vec2 size;
    Vec2 target;
    bool keepAspect;
    bool fitInside;
    Vec2 scale;
  } cases[] = {
      {"stretched", Vec2(64, 32), Vec2(20, 20), false, false, Vec2(0.3125f, 0.625f)},
      {"covering a square", Vec2(64, 32), Vec2(20, 20), true, false, Vec2(0.625f, 0.625f)},
      {"inside a square", Vec2(64, 32), Vec2(20, 20), true, true, Vec2(0.3125f, 0.3125f)},
      // A box wider than the image: covering it takes its width, fitting in it its height.
      {"covering a wide box", Vec2(64, 32), Vec2(100, 20), true, false, Vec2(1.5625f, 1.5625f)},
      {"inside a wide box", Vec2(64, 32), Vec2(100, 20), true, true, Vec2(0.625f, 0.625f)},
      {"covering a tall box", Vec2(32, 64), Vec2(20, 100), true, false, Vec2(1.5625f, 1.5625f)},
      {"inside a tall box", Vec2(32, 64), Vec2(20, 100), true, true, Vec2(0.625f, 0.625f)},
      {"no width", Vec2(0, 32), Vec2(20, 20), false, false, Vec2(1, 1)},
      {"no height", Vec2(64, 0), Vec2(20, 20), true, true, Vec2(1, 1)},
  };
  for (const auto& c : cases) {
    Entity* entity = Add(root, {Vec2(0, 0), c.size});
    // Presetting (1,1) makes an untouched scale visible: with a zero width or height the expected
    // result is (1,1) on both axes, even the one that could have been computed.
    entity->GetVar("scale2d")->SetVec2(Vec2(1, 1));
    ScaleEntityToSize(entity, c.target, c.keepAspect, c.fitInside);
    EXPECT_EQ(entity->GetVar("scale2d")->GetVec2(), c.scale) << c.what;
  }
}

TEST_F(EntityLayoutTest, DeviceScreenAdjustment) {
  const struct {
    int32_t width;
    int32_t height;
    bool include1024x768;
    bool uniform;
    bool adjusted;
    Vec2 position;
    Vec2 scale;
  } cases[] = {
      {1280, 720, true, false, false, Vec2(48, 32), Vec2(1, 0.5f)},
      {1024, 768, false, false, false, Vec2(48, 32), Vec2(1, 0.5f)},
      {1024, 768, true, false, true, Vec2(102, 76), Vec2(2, 1)},
      {960, 640, false, false, true, Vec2(96, 64), Vec2(2, 1)},
      {400, 320, false, false, true, Vec2(40, 32), Vec2(400.0f / 480, 1)},
      {400, 320, false, true, true, Vec2(40, 32), Vec2(400.0f / 480, 400.0f / 480)},
  };
  for (const auto& c : cases) {
    // The screen size has to change before the entity is adjusted, since the expectations depend
    // on it.
    SetupScreenInfo(c.width, c.height, 1);
    Entity* entity = Add(root, {Vec2(48, 32), Vec2(10, 10)});
    entity->GetVar("scale2d")->SetVec2(Vec2(1, 0.5f));
    EXPECT_EQ(AdjustEntityForDeviceScreen(entity, true, true, c.include1024x768, c.uniform), c.adjusted)
        << c.width;
    EXPECT_EQ(entity->GetVar("pos2d")->GetVec2(), c.position) << c.width;
    EXPECT_EQ(entity->GetVar("scale2d")->GetVec2(), c.scale) << c.width;
  }
}

// With a reference equal to the estimate, or with a blend of 0, the scale stays (2,4); a doubled
// reference at full blend halves it, and at blend 0.5 it takes a factor halfway between 1 and 0.5,
// so 2 * 0.75 = 1.5 and 4 * 0.75 = 3.
TEST_F(EntityLayoutTest, DpiScalingBlendsTheRatioIn) {
  const float dpi = static_cast<float>(EstimateScreenDPI());
  const struct {
    int32_t reference;
    float blend;
    Vec2 scale;
  } cases[] = {
      {EstimateScreenDPI(), 1, Vec2(2, 4)},
      {EstimateScreenDPI() * 2, 0, Vec2(2, 4)},
      {EstimateScreenDPI() * 2, 1, Vec2(1, 2)},
      {EstimateScreenDPI() * 2, 0.5f, Vec2(1.5f, 3)},
  };
  // With a zero estimate the doubled references would equal the plain one and the table would
  // prove nothing.
  ASSERT_GT(dpi, 0);
  for (const auto& c : cases) {
    Entity* entity = Add(root, {Vec2(0, 0), Vec2(10, 10)});
    entity->GetVar("scale2d")->SetVec2(Vec2(2, 4));
    ScaleEntityForScreenDPI(entity, c.reference, c.blend);
    EXPECT_EQ(entity->GetVar("scale2d")->GetVec2(), c.scale) << c.reference << " " << c.blend;
  }
}

// Font 0 the box font (line height 10), font 1 the same at line height 20, on a 640 x 480 screen.
class FontChoiceTest : public EntityLayoutTest {
protected:
  // Fonts are loaded after the base SetUp has built the app they go into.
  void SetUp() override {
    EntityLayoutTest::SetUp();
    LoadBoxFontsIntoApp();
  }
};

TEST_F(FontChoiceTest, FittingLinesOnTheScreenLowersTheScaleUntilTheyFit) {
  EXPECT_EQ(FitFontScaleToScreen(0, 2, 10), 2) << "10 lines of 20 fit";
  EXPECT_EQ(FitFontScaleToScreen(0, 2, 24), 2);
  // 24 lines of 20 fit; 48 need lines of 10, which is scale 1.
  EXPECT_EQ(FitFontScaleToScreen(0, 2, 48), 1);
  EXPECT_EQ(FitFontScaleToScreen(1, 0.5f, 96), 0.25f);
  EXPECT_EQ(FontScaleForLinesOnScreen(0, 24), 2);
}

// The wanted line count gives a pixel height of 480 / lines: 96 gives 5 and 48 gives 10, both
// served by font 0, while 32 gives 15, served by font 1 at 15 / 20 = 0.75 rather than font 0 at
// 1.5. The same choice holds for pixel heights, and the value returned there is the chosen font's
// own line height.
TEST_F(FontChoiceTest, AChooserTakesTheLargerFontRatherThanEnlargingTheSmaller) {
  const struct {
    const char* what;
    float wanted;
    int32_t font;
    float scale;
  } lineCounts[] = {{"96 lines", 96, 0, 0.5f}, {"48 lines", 48, 0, 1}, {"32 lines", 32, 1, 0.75f}};
  for (const auto& c : lineCounts) {
    int32_t font = -1;
    float scale = 0;
    ChooseFontForLineCount(font, scale, c.wanted);
    EXPECT_EQ(font, c.font) << c.what;
    EXPECT_EQ(scale, c.scale) << c.what;
  }

  const struct {
    float height;
    int32_t font;
    float scale;
    float lineHeight;
  } heights[] = {{5, 0, 0.5f, 10}, {10, 0, 1, 10}, {15, 1, 0.75f, 20}};
  for (const auto& c : heights) {
    int32_t font = -1;
    float scale = 0;
    EXPECT_EQ(ChooseFontForPixelHeight(font, scale, c.height), c.lineHeight) << c.height;
    EXPECT_EQ(font, c.font) << c.height;
    EXPECT_EQ(scale, c.scale) << c.height;
  }

  // Font 0's width for "ABCD" at scale 1 is the unit: half of it selects font 0 at 0.5, and three
  // times it selects font 1 at scale 3.
  const float textWidth = GetApp()->GetFont(0)->MeasureTextSize("ABCD", 1).x;
  ASSERT_GT(textWidth, 0);
  int32_t font = -1;
  float scale = 0;
  ChooseFontForTextWidth(font, scale, "ABCD", textWidth / 2);
  EXPECT_EQ(font, 0);
  EXPECT_EQ(scale, 0.5f);
  ChooseFontForTextWidth(font, scale, "ABCD", textWidth * 3);
  EXPECT_EQ(font, 1);
  EXPECT_EQ(scale, 3);
}

}  // namespace
