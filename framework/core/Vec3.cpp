/*
 * Distance and per-axis interpolation for Vec3, each axis going through LerpFloat.
 */
#include "core/Vec3.h"

#include <cmath>

#include "core/ScalarMath.h"

// Straight-line distance: (0,0,0) to (1,2,2) gives 3.
float Vec3::DistanceTo(const Vec3& other) const {
  const float dx = x - other.x;
  const float dy = y - other.y;
  const float dz = z - other.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vec3 Vec3::Lerp(const Vec3& a, const Vec3& b, float t) {
  return {LerpFloat(a.x, b.x, t), LerpFloat(a.y, b.y, t), LerpFloat(a.z, b.z, t)};
}
