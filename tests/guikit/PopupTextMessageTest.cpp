/*
 * Tests queued pop-up text messages by reading only the untextured boxes of rendered frames. The
 * fixture loads the box fonts, and BoxesOfOneFrame renders once and turns each draw without
 * textures into its screen rect, in drawing order. Tests step app time to follow a box as it
 * rises, holds, fades and is deleted, and compare two boxes by width to see which is drawn over
 * the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Rect.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/PopupTextMessage.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"

namespace {

// The pop-ups draw nothing but their boxes untextured, and they are roots of their own: the
// frame's untextured draws are the boxes, in drawing order.
class PopupTextMessageTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadBoxFontsIntoApp();
  }

  // Later entries in the list are drawn later and so appear on top.
  std::vector<Rect> BoxesOfOneFrame() {
    RenderFrame();
    std::vector<Rect> boxes;
    for (const gpu::RecordedDraw& draw : draws.All()) {
      if (draw.textures.empty()) {
        boxes.push_back(QuadRect(draw));
      }
    }
    return boxes;
  }
};

TEST_F(PopupTextMessageTest, ABoxRisesToTheMiddleAndGoesAfterItsTimeAndTheFadeOnEitherClock) {
  const Vec2 screen = GetScreenSize();
  // Running with the game timer both paused and running shows the message times do not depend on
  // the game tick.
  for (const bool gameTickPaused : {false, true}) {
    SCOPED_TRACE(gameTickPaused ? "game tick paused" : "game tick running");
    app.GetGameTimer().SetPaused(gameTickPaused);
    // Traced with a display time of 2000: at 600 ms the box has risen to the middle, at 2500 it is
    // still drawn while fading, and by 3000 it is gone.
    QueuePopupTextMessage("Saved", 2000, 0);
    std::vector<Rect> boxes = BoxesOfOneFrame();
    ASSERT_EQ(boxes.size(), 1u) << "shown on the next update";
    EXPECT_GT(boxes[0].top, screen.y / 2) << "starts low";

    app.StepFor(600);
    boxes = BoxesOfOneFrame();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].top, screen.y / 2);
    EXPECT_FLOAT_EQ((boxes[0].left + boxes[0].right) / 2, screen.x / 2);
    EXPECT_GT(boxes[0].right - boxes[0].left, 0);

    app.StepFor(1900);
    EXPECT_EQ(BoxesOfOneFrame().size(), 1u) << "fading";
    app.StepFor(500);
    EXPECT_TRUE(BoxesOfOneFrame().empty()) << "deleted once the fade has run";
  }
}

// The widths tell the boxes apart, "A" being narrower than "BBBBBB".
TEST_F(PopupTextMessageTest, ABoxComesToTheTopWhenItsDisplayTimeEnds) {
  QueuePopupTextMessage("A", 500, 0);
  QueuePopupTextMessage("BBBBBB", 2000, 100);
  const auto width = [](const Rect& box) { return box.right - box.left; };

  app.StepFor(300);
  std::vector<Rect> boxes = BoxesOfOneFrame();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_LT(width(boxes[0]), width(boxes[1])) << "the later box is drawn over the earlier one";

  // At 600 ms the first box's 500 ms display time has ended, and it is now drawn after the second.
  app.StepFor(300);
  boxes = BoxesOfOneFrame();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_GT(width(boxes[0]), width(boxes[1])) << "the first box is on top once its time is up";

  app.StepFor(3000);
  EXPECT_TRUE(BoxesOfOneFrame().empty());
}

}  // namespace
