#pragma once

#include "core/Vec2.h"

// Four edges (not origin plus size): width = right - left, height = bottom - top.
struct Rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

  float GetWidth() const { return right - left; }
  float GetHeight() const { return bottom - top; }

  // Edges included, whichever way round each pair of edges lies.
  bool ContainsPoint(const Vec2& point) const;
  void Offset(const Vec2& v);
  // Grows each edge outwards by the matching margin.
  void Expand(const Rect& margins);

  bool operator==(const Rect& b) const {
    return left == b.left && top == b.top && right == b.right && bottom == b.bottom;
  }
  bool operator!=(const Rect& b) const { return !(*this == b); }
};
