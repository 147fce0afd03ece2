/*
 * Maps layout coordinates onto the current screen size: each axis multiplies by the screen
 * dimension and divides by the design dimension, truncating before or after the division.
 */
#include "graphics/DesignScale.h"

#include <cmath>

#include "graphics/ScreenMetrics.h"

Vec2 ScaleFrom1024x768(float x, float y) { return {ScaleXFrom1024(x), ScaleYFrom768(y)}; }
Vec2 ScalePairFrom1024x768(const Vec2& v) { return ScaleFrom1024x768(v.x, v.y); }
// For example, a width of 800 and x = 100 give trunc(80000) / 1024 = 78.125.
float ScaleXFrom1024(float x) { return std::trunc(GetScreenWidthF() * x) / 1024; }
float ScaleYFrom768(float y) { return std::trunc(GetScreenHeightF() * y) / 768; }

Vec2 ScaleFrom480x320(float x, float y) {
  // For example, a width of 800 and x = 100 give trunc(166.67) = 166.
  return {std::trunc(GetScreenWidthF() * x / 480), std::trunc(GetScreenHeightF() * y / 320)};
}
Vec2 ScalePairFrom480x320(const Vec2& v) { return ScaleFrom480x320(v.x, v.y); }
float ScaleXFrom480(float x) { return std::trunc(GetScreenWidthF() * x) / 480; }
float ScaleYFrom320(float y) { return std::trunc(GetScreenHeightF() * y) / 320; }

// For example, x = 10 gives 6490 / 320 = 20.28125.
float ScaleForLargeScreen(float x) { return IsScreenAbove480() ? std::trunc(x * 649) / 320 : x; }
