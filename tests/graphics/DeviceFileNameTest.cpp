/*
 * Checks that DeviceSpecificFileName rewrites an iphone interface path to suit the screen's size
 * and density.
 */
#include <gtest/gtest.h>

#include "graphics/DeviceFileName.h"
#include "graphics/ScreenMetrics.h"

TEST(DeviceFileName, FollowsTheScreen) {
  const struct {
    int32_t width, height;
    const char* adapted;
  } cases[] = {
      {640, 960, "interface/iphone4/iphone4_menu.mvtex"},
      {960, 640, "interface/iphone4/iphone4_menu.mvtex"},  // inserted texts are not expanded again
      {1024, 768, "interface/ipad/ipad_menu.mvtex"},       // large, low density
      {320, 480, "interface/iphone/iphone_menu.mvtex"},
      {1280, 720, "interface/iphone/iphone_menu.mvtex"},  // large, but dense
  };
  for (const auto& c : cases) {
    // Metrics are reset before each size so that the previous case's screen cannot carry over.
    ResetScreenMetrics();
    SetupScreenInfo(c.width, c.height, 1);
    EXPECT_EQ(DeviceSpecificFileName("interface/iphone/iphone_menu.mvtex"), c.adapted)
        << c.width << "x" << c.height;
  }
}
