/*
 * Rectangle operations that test or move the edges in place. Containment orders each pair of edges
 * first, so a rect whose left exceeds its right still contains the points between them.
 */
#include "core/Rect.h"

#include <algorithm>

namespace {

bool Between(float value, float edgeA, float edgeB) {
  return std::min(edgeA, edgeB) <= value && value <= std::max(edgeA, edgeB);
}

}  // namespace

bool Rect::ContainsPoint(const Vec2& point) const {
  return Between(point.x, left, right) && Between(point.y, top, bottom);
}

void Rect::Offset(const Vec2& v) {
  left += v.x;
  right += v.x;
  top += v.y;
  bottom += v.y;
}

void Rect::Expand(const Rect& margins) {
  left -= margins.left;
  top -= margins.top;
  right += margins.right;
  bottom += margins.bottom;
}
