/*
 * Holds the screen metrics in one file-local struct that SetupScreenInfo fills and the getters
 * read, plus a separately kept listener that is told of size and keyboard changes. The physical
 * size is pulled from an installed video-mode callback at each setup. The density is guessed from
 * the logical size on first request and then cached. Virtual size, input mapping and physical
 * scaling are zero or identity here. ResetScreenMetrics replaces the whole struct, including the
 * video-mode source, but leaves the listener.
 */
#include "graphics/ScreenMetrics.h"

#include "runtime/EmulatedPlatform.h"

namespace {

struct ScreenMetrics {
  int32_t width = 0;
  int32_t height = 0;
  int32_t physicalWidth = 0;
  int32_t physicalHeight = 0;
  int32_t orientation = 1;
  int32_t forcedOrientation = 0;
  bool keyboardActive = false;
  int32_t estimatedDpi = 0;  // 0: not estimated yet
  std::function<Vec2i()> videoModeSize;
};

ScreenMetrics g_screen;
// Kept apart from the metrics, which the harness resets while an application lives.
ScreenListener g_listener;

// The density rules, in order: a later rule that matches replaces the value of an earlier one,
// except that the three marked "final" end the search.
int32_t GuessDpi(int32_t w, int32_t h, bool desktop) {
  // Two traced cases: 1280 x 800 passes the 149 and 216 rules, then returns 132 at the last final
  // rule. 1920 x 1080 on a desktop matches no rule, so the fallback gives 163; off the desktop the
  // size rule gives 445.
  const auto is = [w, h](int32_t width, int32_t height) { return w == width && h == height; };
  const auto either = [&is](int32_t a, int32_t b) { return is(a, b) || is(b, a); };
  int32_t dpi = 0;
  if (w >= 2000 && h >= 1080)
    dpi = 273;
  if (either(640, 960) || either(640, 1136))
    dpi = 326;
  if (either(1024, 768))
    dpi = 132;
  if (is(2048, 1536))
    return 264;  // final
  if (either(320, 480))
    dpi = 163;
  if (either(1280, 800))
    dpi = 149;
  if (w == 854 || h == 480)
    dpi = 265;
  if (w == 800 || h == 480)
    dpi = 235;
  if (either(1024, 600))
    dpi = 169;
  if (either(1920, 1200) || either(1920, 1104))
    dpi = 273;
  if (is(1280, 720))
    return 326;  // final
  if (either(1280, 800))
    dpi = 216;
  if (either(1794, 1080) || either(1796, 1080))
    dpi = 445;
  if (either(2560, 1440))
    dpi = 550;
  if (either(2392, 1440))
    dpi = 600;
  if (is(1920, 1080) && !desktop)
    dpi = 445;
  if (is(1280, 800))
    return 132;  // final
  // The fallback makes every path return a nonzero value, which EstimateScreenDPI relies on to
  // mark its cache as filled.
  if (dpi == 0) {
    dpi = !desktop && w >= 1920 ? 445 : 163;
  }
  return dpi;
}

}  // namespace

void SetupScreenInfo(int32_t width, int32_t height, int32_t orientation) {
  const int32_t stored = g_screen.forcedOrientation != 0 ? g_screen.forcedOrientation : orientation;
  if (g_screen.videoModeSize) {
    const Vec2i mode = g_screen.videoModeSize();
    g_screen.physicalWidth = mode.x;
    g_screen.physicalHeight = mode.y;
  }
  g_screen.width = width;
  g_screen.height = height;
  g_screen.orientation = stored;
  // The listener runs after every field is stored, so it reads the new size and orientation.
  if (g_listener.sizeChanged) {
    g_listener.sizeChanged();
  }
}

int32_t GetScreenWidth() { return g_screen.width; }
int32_t GetScreenHeight() { return g_screen.height; }
float GetScreenWidthF() { return static_cast<float>(g_screen.width); }
float GetScreenHeightF() { return static_cast<float>(g_screen.height); }
Vec2 GetScreenSize() { return {GetScreenWidthF(), GetScreenHeightF()}; }
Rect GetScreenRect() { return {0, 0, GetScreenWidthF(), GetScreenHeightF()}; }
int32_t GetPhysicalScreenWidth() { return g_screen.physicalWidth; }
int32_t GetPhysicalScreenHeight() { return g_screen.physicalHeight; }
int32_t GetScreenOrientation() { return g_screen.orientation; }
int32_t GetVirtualScreenWidth() { return 0; }
int32_t GetVirtualScreenHeight() { return 0; }
// Only 3 and 4 count as sideways; 1, 2 or any other stored value does not.
bool IsSidewaysOrientation() { return g_screen.orientation == 3 || g_screen.orientation == 4; }
void SetForcedOrientation(int32_t orientation) { g_screen.forcedOrientation = orientation; }

void MapInputPoint(float&, float&) {}
void MapInputPointI(int32_t&, int32_t&) {}
Rect ScaleRectToPhysicalScreen(const Rect& r) { return r; }

bool IsScreenAbove480() { return g_screen.width > 480 || g_screen.height > 480; }

bool IsLargeLowDpiScreen() {
  return (g_screen.width > 1023 || g_screen.height > 1023) && EstimateScreenDPI() < 274;
}

int32_t EstimateScreenDPI() {
  // The cache is not cleared when SetupScreenInfo changes the size; only ResetScreenMetrics makes
  // the next call guess again.
  if (g_screen.estimatedDpi == 0) {
    g_screen.estimatedDpi = GuessDpi(g_screen.width, g_screen.height, IsDesktopPlatform());
  }
  return g_screen.estimatedDpi;
}

bool IsKeyboardActive() { return g_screen.keyboardActive; }

void SetKeyboardActive(bool active) {
  if (active == g_screen.keyboardActive) {
    return;
  }
  g_screen.keyboardActive = active;
  if (g_listener.keyboardActiveChanged) {
    g_listener.keyboardActiveChanged(active);
  }
}

void SetVideoModeSizeSource(std::function<Vec2i()> source) { g_screen.videoModeSize = std::move(source); }

void SetScreenListener(ScreenListener listener) { g_listener = std::move(listener); }

void ResetScreenMetrics() { g_screen = ScreenMetrics(); }
