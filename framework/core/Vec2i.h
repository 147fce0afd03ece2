#pragma once

#include <cstdint>

struct Vec2;

// Two int32: a whole-pixel position.
struct Vec2i {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Vec2i() = default;
  constexpr Vec2i(int32_t xValue, int32_t yValue) : x(xValue), y(yValue) {}

  // Rounds half up: (-0.5, 2.5) gives (0, 3).
  static Vec2i FromVec2Rounded(const Vec2& v);

  bool operator==(const Vec2i& b) const { return x == b.x && y == b.y; }
  bool operator!=(const Vec2i& b) const { return !(*this == b); }
};
