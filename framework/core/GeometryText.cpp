/*
 * Formats vectors and rectangles as comma-separated fixed-point text, two decimals for Vec2 and
 * three otherwise.
 */
#include "core/GeometryText.h"

#include "core/TextFormat.h"

std::string Vec2ToText(const Vec2& v) { return FormatToString("%.2f, %.2f", v.x, v.y); }

std::string Vec3ToText(const Vec3& v) { return FormatToString("%.3f, %.3f, %.3f", v.x, v.y, v.z); }

std::string RectToText(const Rect& r) {
  return FormatToString("%.3f, %.3f, %.3f, %.3f", r.left, r.top, r.right, r.bottom);
}
