/*
 * Converts a float vector to whole pixels by adding a half and flooring.
 */
#include "core/Vec2i.h"

#include <cmath>

#include "core/Vec2.h"

Vec2i Vec2i::FromVec2Rounded(const Vec2& v) {
  return {static_cast<int32_t>(std::floor(v.x + 0.5f)), static_cast<int32_t>(std::floor(v.y + 0.5f))};
}
