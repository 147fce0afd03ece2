#include "core/Vec2.h"

#include <algorithm>
#include <cmath>

#include "core/Vec2i.h"

Vec2 Vec2::FromVec2i(const Vec2i& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

float Vec2::Length() const { return std::sqrt(x * x + y * y); }

void Vec2::NormalizeInPlace() {
  const float length = Length();
  if (length != 0.0f) {
    x /= length;
    y /= length;
  }
}

Vec2 Vec2::Normalized() const {
  Vec2 result = *this;
  result.NormalizeInPlace();
  return result;
}

Angle Vec2::AngleTo(const Vec2& a, const Vec2& b) {
  // Rounding can push the cosine of (anti)parallel vectors just outside [-1, 1], where acos
  // has no value. A zero-length operand still gives NaN: there is no direction to measure.
  const float cosine = std::clamp(a.Dot(b) / (a.Length() * b.Length()), -1.0f, 1.0f);
  return MakeAngle(std::acos(cosine), kAngleRadians);
}

void Vec2::RotateAround(Vec2& point, const Vec2& pivot, Angle angle) {
  point = RotatedAround(point, pivot, angle);
}

Vec2 Vec2::RotatedAround(const Vec2& point, const Vec2& pivot, Angle angle) {
  const float c = std::cos(angle.ToRadians());
  const float s = std::sin(angle.ToRadians());
  const Vec2 d = point.Subtract(pivot);
  return {d.x * c - d.y * s + pivot.x, d.y * c + d.x * s + pivot.y};
}
