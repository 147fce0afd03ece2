#pragma once

#include <cstdint>

// Four int32 edges, left, top, right, bottom (like Rect, not origin plus size).
struct RectI {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr RectI() = default;
  constexpr RectI(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

  bool operator==(const RectI& b) const {
    return left == b.left && top == b.top && right == b.right && bottom == b.bottom;
  }
  bool operator!=(const RectI& b) const { return !(*this == b); }
};
