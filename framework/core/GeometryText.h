#pragma once

#include <string>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

// "%.2f, %.2f"
std::string Vec2ToText(const Vec2& v);
// "%.3f, %.3f, %.3f"
std::string Vec3ToText(const Vec3& v);
// "%.3f, %.3f, %.3f, %.3f": left, top, right, bottom.
std::string RectToText(const Rect& r);
