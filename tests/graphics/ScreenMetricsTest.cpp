/*
 * Checks the screen metrics. SetupScreenInfo stores size and orientation and tells the
 * application, and a forced orientation overrides the argument. The physical size is taken from a
 * video-mode source, and input points and rectangles pass through unchanged. The tests also cover
 * size classes, the DPI estimate and the keyboard-active flag. The DPI estimate is made once and
 * then kept, so tests that need a fresh one call ResetScreenMetrics first.
 */
#include <gtest/gtest.h>

#include "app/GameServices.h"
#include "core/VariantList.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/EmulatedPlatform.h"
#include "support/TestApp.h"

TEST(ScreenMetrics, SetupStoresTheSizeAndTellsTheApplication) {
  auto* app = static_cast<TestApp*>(GetApp());
  EXPECT_EQ(GetScreenOrientation(), 1);
  // Orientation 2 is not sideways, while orientation 3 in the next test is.
  SetupScreenInfo(800, 600, 2);
  EXPECT_EQ(GetScreenWidth(), 800);
  EXPECT_EQ(GetScreenHeightF(), 600.0f);
  EXPECT_EQ(GetScreenSize(), Vec2(800, 600));
  EXPECT_EQ(GetScreenRect(), Rect(0, 0, 800, 600));
  EXPECT_EQ(GetScreenOrientation(), 2);
  EXPECT_FALSE(IsSidewaysOrientation());
  // One setup gives one size-change notice. No virtual size is set, so both dimensions stay 0.
  EXPECT_EQ(app->GetScreenSizeChanges(), 1);
  EXPECT_EQ(GetVirtualScreenWidth(), 0);
  EXPECT_EQ(GetVirtualScreenHeight(), 0);
}

TEST(ScreenMetrics, AForcedOrientationReplacesTheArgumentFromTheNextSetup) {
  SetupScreenInfo(800, 600, 1);
  // The forced value takes effect only at the next setup, and 0 turns forcing off.
  SetForcedOrientation(3);
  EXPECT_EQ(GetScreenOrientation(), 1);
  SetupScreenInfo(800, 600, 1);
  EXPECT_EQ(GetScreenOrientation(), 3);
  EXPECT_TRUE(IsSidewaysOrientation());
  SetForcedOrientation(0);
  SetupScreenInfo(800, 600, 4);
  EXPECT_EQ(GetScreenOrientation(), 4);
}

TEST(ScreenMetrics, ThePhysicalSizeIsTheVideoModesAtEachSetup) {
  SetupScreenInfo(800, 600, 1);
  EXPECT_EQ(GetPhysicalScreenWidth(), 0);
  Vec2i mode(1024, 768);
  // The source is read at each setup and its result copied, so a later change to mode is not seen
  // until the next setup.
  SetVideoModeSizeSource([&mode] { return mode; });
  SetupScreenInfo(800, 600, 1);
  EXPECT_EQ(GetPhysicalScreenWidth(), 1024);
  EXPECT_EQ(GetPhysicalScreenHeight(), 768);
  mode = Vec2i(640, 480);
  EXPECT_EQ(GetPhysicalScreenWidth(), 1024);  // copied, not followed
}

TEST(ScreenMetrics, SetupWithoutALivingApplicationMakesNone) {
  ShutdownTestApp();
  // With the application shut down, setup still stores the size but does not create an
  // application.
  SetupScreenInfo(320, 200, 1);
  EXPECT_EQ(GetAppIfCreated(), nullptr);
  EXPECT_EQ(GetScreenWidth(), 320);
}

TEST(ScreenMetrics, InputPointsAndPhysicalRectanglesComeBackUnchanged) {
  float x = 1.5f, y = -2;
  MapInputPoint(x, y);
  EXPECT_EQ(Vec2(x, y), Vec2(1.5f, -2));
  int32_t ix = 7, iy = 9;
  MapInputPointI(ix, iy);
  EXPECT_EQ(Vec2i(ix, iy), Vec2i(7, 9));
  EXPECT_EQ(ScaleRectToPhysicalScreen(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
}

TEST(ScreenMetrics, SizeClasses) {
  // A 480 x 480 screen is not above 480, while a 481-wide one is.
  SetupScreenInfo(480, 480, 1);
  EXPECT_FALSE(IsScreenAbove480());
  SetupScreenInfo(481, 10, 1);
  EXPECT_TRUE(IsScreenAbove480());
  SetupScreenInfo(1920, 1080, 1);
  EXPECT_TRUE(IsLargeLowDpiScreen());  // 163 dpi
  // The reset is needed because the 163 estimated for 1920 x 1080 would otherwise be kept.
  ResetScreenMetrics();
  SetupScreenInfo(2560, 1440, 1);
  EXPECT_FALSE(IsLargeLowDpiScreen());  // 550 dpi
}

TEST(ScreenMetrics, DpiEstimateRules) {
  const struct {
    int32_t width, height;
    bool desktop;
    int32_t dpi;
  } cases[] = {
      {1280, 800, true, 132},  {800, 1280, true, 216},   {320, 480, true, 235},    {854, 600, true, 265},
      {1920, 1080, true, 163}, {1920, 1080, false, 445}, {2048, 1536, true, 264},  {1280, 720, true, 326},
      {2560, 1600, true, 273}, {1024, 768, true, 132},   {640, 960, true, 326},    {1136, 640, true, 326},
      {1024, 600, true, 169},  {1104, 1920, true, 273},  {1080, 1796, true, 445},  {1440, 2560, true, 550},
      {2392, 1440, true, 600}, {2000, 1000, true, 163},  {2000, 1000, false, 445}, {1919, 1000, false, 163},
      {480, 800, true, 163},   {0, 0, true, 163},
  };
  for (const auto& c : cases) {
    // Each case resets first so that its own size is estimated. One size can differ by platform:
    // 1920 x 1080 gives 163 on desktop and 445 on Android. On Android, 1919 x 1000 gives 163, the
    // same value 0 x 0 gets.
    ResetScreenMetrics();
    SetEmulatedPlatformID(c.desktop ? PLATFORM_WINDOWS : PLATFORM_ANDROID);
    SetupScreenInfo(c.width, c.height, 1);
    EXPECT_EQ(EstimateScreenDPI(), c.dpi) << c.width << "x" << c.height << (c.desktop ? " desktop" : "");
  }
}

TEST(ScreenMetrics, TheDpiEstimateIsMadeOnce) {
  SetupScreenInfo(1920, 1080, 1);
  EXPECT_EQ(EstimateScreenDPI(), 163);
  SetupScreenInfo(1280, 720, 1);
  // On its own, 1280 x 720 would give 326, but the first estimate of 163 is kept.
  EXPECT_EQ(EstimateScreenDPI(), 163);
}

TEST(ScreenMetrics, KeyboardFlagFiresOnlyOnChange) {
  std::vector<uint32_t> heard;
  GetApp()->KeyboardActiveSignal().connect([&heard](VariantList* list) {
    ASSERT_EQ((*list)[0].GetKind(), VARIANT_UINT32);
    heard.push_back((*list)[0].GetUInt32());
  });
  // The first false matches the flag's current value and fires nothing. Only the changes to true
  // and back to false are heard, as 1 and 0.
  SetKeyboardActive(false);
  SetKeyboardActive(true);
  SetKeyboardActive(true);
  EXPECT_TRUE(IsKeyboardActive());
  SetKeyboardActive(false);
  EXPECT_EQ(heard, (std::vector<uint32_t>{1, 0}));
}
