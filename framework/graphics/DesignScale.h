#pragma once

#include "core/Vec2.h"

// Converts coordinates of a layout designed for 1024 x 768 or 480 x 320 into pixels of the
// current screen (ScreenMetrics.h). The 1024 x 768 functions and ScaleXFrom480/ScaleYFrom320
// truncate the product before dividing, so their results keep a fraction; ScaleFrom480x320
// truncates after dividing, giving whole pixels. A zero screen size gives 0.

Vec2 ScaleFrom1024x768(float x, float y);
Vec2 ScalePairFrom1024x768(const Vec2& v);
float ScaleXFrom1024(float x);
float ScaleYFrom768(float y);

Vec2 ScaleFrom480x320(float x, float y);
Vec2 ScalePairFrom480x320(const Vec2& v);
float ScaleXFrom480(float x);
float ScaleYFrom320(float y);

// trunc(x * 649) / 320 on screens above 480 pixels, else x.
float ScaleForLargeScreen(float x);
