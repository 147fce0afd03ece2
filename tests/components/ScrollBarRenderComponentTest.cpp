/*
 * Checks the scroll bars that a Scroll area draws. The tests cover thumb length and position from
 * the window-to-content ratio, the cap and middle pieces, the rectangle that takes drags, pulling
 * bars back from the screen's edge, fading with the area's alpha, a bar driven by a plain parent's
 * variables, and a caps picture that can't be loaded. Build replaces the area with one made from
 * given settings at a given position, always 200 x 100. SetBounds and SetProgress reach the area's
 * scroll component through its variables, and AreaDraws renders a frame and keeps the area's
 * draws. In these tests a drawn bar records three draws in order: first cap, second cap, then the
 * middle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/ScrollBarRenderComponent.h"
#include "components/ScrollComponent.h"
#include "core/Color.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/HorizontalScrollBar.h"
#include "guikit/Scroll.h"
#include "guikit/ScrollBar.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

// The caps picture is 8 x 16: the vertical bar cuts it into two 8 x 8 caps, the horizontal one
// into two 4 x 16 caps.
constexpr float kCap = 8;
constexpr float kHorizontalCapWidth = 4;
constexpr float kHorizontalBarHeight = 16;

// A scroll area at (100, 50) with a window of 200 x 100.
class ScrollBarTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    Build(ScrollAreaSettings());
  }

  void Build(ScrollAreaSettings settings, Vec2 position = Vec2(100, 50)) {
    // The earlier area is detached first, so only the newest built area stays under root.
    if (area != nullptr) {
      root->DetachChild(area, true);
    }
    settings.position = position;
    settings.size = Vec2(200, 100);
    area = static_cast<Scroll*>(root->AddEntity(new Scroll(settings)));
  }

  void SetBounds(const Rect& bounds) { area->GetScrollComponent()->GetVar("boundsRect")->SetRect(bounds); }
  void SetProgress(Vec2 progress) {
    VariantList list = MakeVariantList1(Variant(progress));
    area->GetScrollComponent()->GetVariables().CallFunction("SetProgress", &list);
  }
  std::vector<gpu::RecordedDraw> AreaDraws() {
    RenderFrame();
    return draws.Of(area);
  }
  // GetVar isn't const, hence the cast; clipRect is the rectangle the bar takes touches in.
  Rect BarRect(const Entity* bar) { return const_cast<Entity*>(bar)->GetVar("clipRect")->GetRect(); }

  Scroll* area = nullptr;
};

TEST_F(ScrollBarTest, TheVerticalThumbIsTheWindowOverTheContentRatioButAtLeastTwoCaps) {
  const struct {
    const char* label;
    float range;
    Vec2 progress;
    bool bottomAnchored;
    bool useScrollWidth;
    bool drawn;
    float thumbTop;
    float thumbLength;
    float x;
  } cases[] = {
      {"no range: ratio 1", 0, Vec2(0, 0), false, false, false, 0, 0, 0},
      {"range = window: ratio 2", 100, Vec2(0, 0), false, false, true, 50, 50, 300},
      {"ratio 100: two caps", 9900, Vec2(0, 0), false, false, true, 50, 2 * kCap, 300},
      {"at the end", 100, Vec2(0, 1), false, false, true, 100, 50, 300},
      {"bottom-anchored at 0", 100, Vec2(0, 0), true, false, true, 100, 50, 300},
      {"bottom-anchored at the end", 100, Vec2(0, 1), true, false, true, 50, 50, 300},
      {"inside the window", 100, Vec2(0, 0), false, true, true, 50, 50, 300 - 2 * kCap},
  };
  // The bar stands at x 300, the window's right edge (100 + 200). At progress 1 a 50 thumb sits at
  // 50 + (100 - 50) = 100, a bottom-anchored bar swaps those ends, and useScrollWidth moves the
  // bar in by 16 to 284.
  for (const auto& c : cases) {
    ScrollAreaSettings settings;
    settings.bottomAnchoredBar = c.bottomAnchored;
    settings.useScrollWidth = c.useScrollWidth;
    Build(settings);
    // Bounds (0, -range, 0, 0) give content of 100 + range over a window of 100. Range 100 is
    // ratio 2 and a thumb of 50, while range 9900 is ratio 100 and a thumb of 1 that is raised to
    // two caps, 16.
    SetBounds(Rect(0, -c.range, 0, 0));
    SetProgress(c.progress);
    const std::vector<gpu::RecordedDraw> drawn = AreaDraws();
    if (!c.drawn) {
      EXPECT_TRUE(drawn.empty()) << c.label;
      continue;
    }
    ASSERT_EQ(drawn.size(), 3u) << c.label << ": two caps and the middle";
    const float top = c.thumbTop;
    const float bottom = top + c.thumbLength;
    // The caps are 8 x 8 at the thumb's two ends, and the middle fills the space between them.
    EXPECT_EQ(QuadRect(drawn[0]), Rect(c.x, top, c.x + kCap, top + kCap)) << c.label;
    EXPECT_EQ(QuadRect(drawn[1]), Rect(c.x, bottom - kCap, c.x + kCap, bottom)) << c.label;
    EXPECT_EQ(QuadRect(drawn[2]), Rect(c.x, top + kCap, c.x + kCap, bottom - kCap)) << c.label;
    EXPECT_EQ(BarRect(area->GetVerticalBar()), Rect(c.x, top - kCap, c.x + kCap, bottom + kCap))
        << c.label << ": the touch rectangle reaches a cap beyond each end";
    // The bar entity's position is the middle piece's top-left corner.
    EXPECT_EQ(area->GetVerticalBar()->GetVar("pos2d")->GetVec2(), Vec2(c.x, top + kCap)) << c.label;
  }
}

TEST_F(ScrollBarTest, UseScrollWidthSetOnTheAreaLaterBringsTheThumbInsideTheWindow) {
  SetBounds(Rect(0, -100, 0, 0));
  const struct {
    const char* label;
    Variant value;
    float x;
  } cases[] = {
      {"uint32 1", Variant(uint32_t{1}), 300 - 2 * kCap},
      {"uint32 2", Variant(uint32_t{2}), 300},
      {"float 1", Variant(1.0f), 300},
      {"uint32 0", Variant(uint32_t{0}), 300},
  };
  for (const auto& c : cases) {
    // Only the uint32 value 1 moves the thumb inside; 2, a float 1.0 and 0 all leave it at x 300.
    area->GetVar("useScrollWidth")->Assign(c.value);
    const std::vector<gpu::RecordedDraw> drawn = AreaDraws();
    ASSERT_EQ(drawn.size(), 3u) << c.label;
    EXPECT_EQ(QuadRect(drawn[2]).left, c.x) << c.label;
  }
}

TEST_F(ScrollBarTest, TheHorizontalThumbRunsAlongTheBottomEdge) {
  // Bounds left -200 give content of 400 over the 200-wide window.
  SetBounds(Rect(-200, 0, 0, 0));
  SetProgress(Vec2(0.5f, 0));
  const std::vector<gpu::RecordedDraw> drawn = AreaDraws();
  ASSERT_EQ(drawn.size(), 3u);
  // Window 200 wide, ratio 2: a thumb of 100 halfway along the free 100.
  const float top = 50 + 100 - kHorizontalBarHeight;
  const Rect middle(150 + kHorizontalCapWidth, top, 250 - kHorizontalCapWidth, top + kHorizontalBarHeight);
  // Each cap is 4 wide and 16 tall, from y 134 to 150, and the thumb runs from x 150 to 250.
  EXPECT_EQ(QuadRect(drawn[0]), Rect(150, top, 150 + kHorizontalCapWidth, 150));
  EXPECT_EQ(QuadRect(drawn[1]), Rect(250 - kHorizontalCapWidth, top, 250, 150));
  EXPECT_EQ(QuadRect(drawn[2]), middle);
  // Unlike the vertical bar, the horizontal touch rectangle is just the middle piece, with no cap
  // beyond.
  EXPECT_EQ(BarRect(area->GetHorizontalBar()), middle);

  area->GetHorizontalBar()->GetVar("disableRender")->SetUInt32(1);
  EXPECT_TRUE(AreaDraws().empty());
  area->GetHorizontalBar()->GetVar("disableRender")->SetUInt32(0);
  // Empty bounds leave no range, so nothing is drawn and the bar's rectangle is reset.
  SetBounds(Rect());
  EXPECT_TRUE(AreaDraws().empty());
  EXPECT_EQ(area->GetHorizontalBar()->GetRenderComponent()->GetBarRect(), Rect())
      << "cleared without a thumb";
}

TEST_F(ScrollBarTest, ABarAtTheScreensEdgeStepsBackByTheScaledGapAndItsOwnSize) {
  // The window's right edge is the screen's (640 wide), and its bottom bar would start at the
  // screen's bottom (480 high): 8 of 1024 is 5 here, 6 of 768 is 3.75; the caps are not scaled.
  Build(ScrollAreaSettings(), Vec2(440, 396));
  // 640 - (5 + 8) = 627.
  const float barLeft = 640 - (5 + kCap);
  // 480 - (3.75 + 16) = 460.25.
  const float barTop = 480 - (3.75f + kHorizontalBarHeight);

  SetBounds(Rect(0, -100, 0, 0));
  std::vector<gpu::RecordedDraw> drawn = AreaDraws();
  ASSERT_EQ(drawn.size(), 3u);
  // The vertical thumb is 50 long from the window's top at 396, so its middle runs from 404 to
  // 438.
  EXPECT_EQ(QuadRect(drawn[2]), Rect(barLeft, 396 + kCap, barLeft + kCap, 396 + 50 - kCap));
  EXPECT_EQ(BarRect(area->GetVerticalBar()), Rect(barLeft, 396 - kCap, barLeft + kCap, 396 + 50 + kCap))
      << "the rectangle that takes drags is on the screen too";

  SetBounds(Rect(-200, 0, 0, 0));
  drawn = AreaDraws();
  ASSERT_EQ(drawn.size(), 3u);
  // At progress 0 the horizontal thumb spans x 440 to 540.
  const Rect middle(440 + kHorizontalCapWidth, barTop, 540 - kHorizontalCapWidth,
                    barTop + kHorizontalBarHeight);
  EXPECT_EQ(QuadRect(drawn[2]), middle);
  EXPECT_EQ(BarRect(area->GetHorizontalBar()), middle);
}

TEST_F(ScrollBarTest, TheBarsFadeWithTheAreasAlpha) {
  SetBounds(Rect(0, -100, 0, 0));
  Variant* alpha = area->GetVar("alpha");
  // The area starts at alpha 0.3, which scales the middle piece's colour.
  EXPECT_FLOAT_EQ(alpha->GetFloat(), 0.3f);
  EXPECT_EQ(DrawColor(AreaDraws()[2]), ModulateColor(0xFFE1A4FF, 0xFFFFFFFF, 0.3f));

  VariantList touch;
  area->GetVariables().CallFunction("OnOverStart", &touch);
  // After 150 ms of hover the alpha has reached 0.6.
  app.StepFor(150);
  EXPECT_FLOAT_EQ(alpha->GetFloat(), 0.6f);
  area->GetVariables().CallFunction("OnOverEnd", &touch);
  // Fading back is slower: still above 0.3 after 500 ms, and back at 0.3 after 1100 ms in all.
  app.StepFor(500);
  EXPECT_GT(alpha->GetFloat(), 0.3f) << "a slow fade back";
  app.StepFor(600);
  EXPECT_FLOAT_EQ(alpha->GetFloat(), 0.3f);

  const Rect shown = BarRect(area->GetVerticalBar());
  // At 0.05 nothing is drawn, and the bar's rectangle isn't updated even though the progress moves
  // to the end.
  alpha->SetFloat(0.05f);
  SetProgress(Vec2(0, 1));
  EXPECT_TRUE(AreaDraws().empty());
  EXPECT_EQ(BarRect(area->GetVerticalBar()), shown) << "the hidden bar keeps its last rectangle";
}

TEST_F(ScrollBarTest, AParentWithoutAScrollComponentDrivesABarThroughItsOwnVariables) {
  Entity* panel = AddEntity(root, "panel");
  panel->GetVar("size2d")->SetVec2(Vec2(50, 100));
  ScrollBar* bar = ScrollBar::CreateScrollBar(false);
  panel->AddEntity(bar);
  // Once the bar is added, the parent has a Vec2 scale2d of (1, 1).
  EXPECT_EQ(panel->GetVar("scale2d")->GetKind(), VARIANT_VEC2);
  EXPECT_EQ(panel->GetVar("scale2d")->GetVec2(), Vec2(1, 1));
  const struct {
    float range;
    bool drawn;
  } cases[] = {{100, false}, {101, true}};
  for (const auto& c : cases) {
    // The bottom of the parent's boundsRect is its range: 100 equals the 100-high view and draws
    // no bar, while 101 does.
    panel->GetVar("boundsRect")->SetRect(Rect(0, 0, 0, c.range));
    RenderFrame();
    EXPECT_EQ(!draws.Of(panel).empty(), c.drawn) << "range " << c.range << " in a view of 100";
  }
}

TEST_F(ScrollBarTest, MissingCapsAreLoggedOnceAndNothingIsDrawn) {
  SetBounds(Rect(0, -100, 0, 0));
  LogCapture log;
  // Naming a caps file that can't be loaded should log the failure once, not once per piece.
  area->GetVerticalBar()->GetRenderComponent()->GetVar("fileName")->SetText("interface/no_caps.mvtex");
  int lines = 0;
  for (const std::string& line : log.Lines()) {
    lines += line.find("ScrollBarRenderComponent: Can't load scroll bar pieces") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
  RenderFrame();
  EXPECT_TRUE(draws.Of(area).empty()) << "the horizontal bar has no range either";
}

}  // namespace
