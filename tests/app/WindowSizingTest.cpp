/*
 * Tests ApplyAspectLock, which adjusts a window rectangle being dragged so that its client area
 * keeps a width-to-height ratio, and IsAspectLockApplied. The frame sizes are taken off before the
 * ratio is applied and added back after, and the dragged edge decides which side of the rectangle
 * moves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/WindowSizing.h"

namespace {

constexpr int32_t kFrameWidth = 16;   // 8 pixels a side
constexpr int32_t kFrameHeight = 39;  // caption and frame

// A window at (100, 50) whose client area is width x height.
ScreenRect Window(int32_t width, int32_t height) {
  return {100, 50, 100 + width + kFrameWidth, 50 + height + kFrameHeight};
}

}  // namespace

TEST(AspectLock, TheDraggedEdgeDecidesWhichSideFollows) {
  const float aspect = 1024.0f / 768.0f;
  struct Case {
    int32_t edge;
    ScreenRect dragged;
    ScreenRect expected;
  };
  const ScreenRect w = Window(1024, 768);
  // Left, right and the bottom corners keep the dragged width and set the bottom from it: 800 /
  // (1024 / 768) = 600. Top, bottom and the top corners keep the dragged height and move the
  // right, or the left for top-left: 300 × 1024 / 768 = 400. The bottom+7 and right+3 drags show
  // that the following side ignores where it was dragged.
  const Case cases[] = {
      // The right edge to a client width of 800: the client height becomes 600.
      {SIZING_RIGHT, {w.left, w.top, w.left + 800 + kFrameWidth, w.bottom}, Window(800, 600)},
      {SIZING_LEFT,
       {w.right - 800 - kFrameWidth, w.top, w.right, w.bottom},
       {w.right - 800 - kFrameWidth, w.top, w.right, w.top + 600 + kFrameHeight}},
      {SIZING_BOTTOM_RIGHT, {w.left, w.top, w.left + 400 + kFrameWidth, w.bottom + 7}, Window(400, 300)},
      {SIZING_BOTTOM_LEFT,
       {w.right - 400 - kFrameWidth, w.top, w.right, w.bottom},
       {w.right - 400 - kFrameWidth, w.top, w.right, w.top + 300 + kFrameHeight}},
      // The bottom edge to a client height of 600: the client width becomes 800.
      {SIZING_BOTTOM, {w.left, w.top, w.right, w.top + 600 + kFrameHeight}, Window(800, 600)},
      {SIZING_TOP,
       {w.left, w.bottom - 300 - kFrameHeight, w.right, w.bottom},
       {w.left, w.bottom - 300 - kFrameHeight, w.left + 400 + kFrameWidth, w.bottom}},
      {SIZING_TOP_RIGHT,
       {w.left, w.bottom - 300 - kFrameHeight, w.right + 3, w.bottom},
       {w.left, w.bottom - 300 - kFrameHeight, w.left + 400 + kFrameWidth, w.bottom}},
      {SIZING_TOP_LEFT,
       {w.left - 5, w.bottom - 300 - kFrameHeight, w.right, w.bottom},
       {w.right - 400 - kFrameWidth, w.bottom - 300 - kFrameHeight, w.right, w.bottom}},
      {0, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {9, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ScreenRect window = c.dragged;
    ApplyAspectLock(c.edge, aspect, kFrameWidth, kFrameHeight, window);
    EXPECT_EQ(window.left, c.expected.left) << "edge " << c.edge;
    EXPECT_EQ(window.top, c.expected.top) << "edge " << c.edge;
    EXPECT_EQ(window.right, c.expected.right) << "edge " << c.edge;
    EXPECT_EQ(window.bottom, c.expected.bottom) << "edge " << c.edge;
  }
}

TEST(AspectLock, ResultsAreTruncatedTowardZero) {
  // A 1000-wide client at ratio 3 gives a height of 333.33, cut to 333.
  ScreenRect window = Window(1000, 100);
  ApplyAspectLock(SIZING_RIGHT, 3.0f, kFrameWidth, kFrameHeight, window);
  EXPECT_EQ(window.bottom - window.top - kFrameHeight, 333);
}

TEST(AspectLock, ARatioThatIsNoPositiveNumberLeavesTheWindow) {
  // Zero, negative, NaN and infinite ratios all leave the bottom where it was.
  for (float aspect : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
    ScreenRect window = Window(800, 600);
    ApplyAspectLock(SIZING_RIGHT, aspect, kFrameWidth, kFrameHeight, window);
    EXPECT_EQ(window.bottom, Window(800, 600).bottom) << aspect;
  }
}

TEST(AspectLock, ShiftInvertsTheLock) {
  // The lock applies when the argument is false and is lifted when it is true.
  EXPECT_TRUE(IsAspectLockApplied(false));
  EXPECT_FALSE(IsAspectLockApplied(true));
}
